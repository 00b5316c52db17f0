# Follower 6 — のこりび, who writes by mail once followers 1 to 5 have all flamed.
# Quiet, short sentences. Flamed herself at eighteen; before that, at seventeen, she was
# the first to quote a stranger's rooftop photo on 06/02 — ほむ's, the player's first
# account (follower 7). She has watched the player's new account burn five people.
# Choice set "drafts" is set 9: the cruel drafts the player types. While the gauge stays
# below 60 they show as not sent: the player held back. At 60 or more they were sent.
# Clear: an honest exchange; she stops writing; the credits roll, then ほむ appears.
# Flame: the player attacks her and is identified; news 6 is about the player.

follower 6
name | のこりび
id | nokoribi
gauge 50
profile
| 名前のない、ただの読む人。
| 燃えたあとに残る、小さい火。
| 消えそうで、消えない。
home_profile | 燃えたあとに残る、小さい火。見ているだけの人。
normal_end
| のこりびからのメールは、それが最後だった。
|
| 「ありがとう。
| きみが下書きを消すたびに、わたしの火も、
| すこしずつ小さくなった気がする。
| 6月2日のこと、いつか、ほむに会えたら、伝えてほしい。
| ……ううん。きみが、伝えてあげて」
|
| [NAME]は、しばらく画面を見ていた。
| 新しいメールは、もう届かない。

first_tmeet
| ……
| 見ているだけの人です。

# No ordinary tmeets: the mail follower never posts on her own.

# ---- The mail --------------------------------------------------------------------------

opening -> who
| はじめまして。いきなり、ごめんね。
| ずっと、見てた。
| きみが、五人を燃やすところ。

# The fork: asking or listening lets her tell it her way (what she watched, her fire,
# what was left); turning on her makes her answer a threat first (where she got the
# address, being exposed, her fire told to someone who wants to laugh at it).
choices who
- cool -> who_listen
  > ……見てたって、どういうこと？
- warm -> who_ask
  > 誰？ストーカー？
  | 誰？ストーカー？ちょっと怖いんだけど（笑）
- hot -> who_so
  > だから何？燃えるほうが悪いでしょ
  | だから何？燃えるほうが悪いでしょ。

reply who_listen -> watched
| そのままの意味。
| わたしは、書かない。いいねも押さない。
| ただ、読んでる。夜のあいだ、ずっと。

reply who_ask -> watched
| 名前は、のこりび。
| 公開で話すと、また燃えるから。
| わたしは、書かない。ただ、読んでる。

reply who_so -> trace
| そう言うと思った。
| 燃えるほうが悪い。わたしも昔、そう思ってた。
| 今日は、それを言いに来たわけじゃない。

# -- the hostile way: three exchanges --

choices trace
- cool -> trace_why
  > ……じゃあ、何を言いに来たの
- warm -> trace_who
  > このアドレス、どこで知ったの？
- hot -> trace_hunt
  > 誰だか、すぐに特定してあげる
  | 誰だか、すぐに特定してあげる。わたし、そういうの得意だから。

reply trace_why -> threat
| 五人の話。カフェの人、配信の子、係長さん、コーチ、パトロールの人。
| どの火事も、最初の一本のリプは、きみだった。

reply trace_who -> threat
| きみのアカウントの、古いプロフィール。消したつもりでも、残ってる。
| どの火事も、最初の一本のリプは、きみだった。それを、ずっと見てた。

reply trace_hunt -> threat
| 得意なの、知ってる。五人とも、最初の一本はきみだった。
| わたしを特定しても、いいよ。たぶん、何も出てこない。もう、全部燃えたあとだから。

choices threat
- cool -> threat_drop
  > 脅すつもりは、ないよ
- warm -> threat_spread
  > このメール、晒したらどうなるかな
- hot -> threat_burn
  > 晒して、あんたも燃やしてあげる
  | このメール、全部晒して、あんたも燃やしてあげる。

reply threat_drop -> her_story
| うん。わかってる。
| ……きみも、たぶん、こわいんだよね。燃えたことがあるから、わかる。

reply threat_spread -> her_story
| 晒しても、いいよ。
| 燃えたあとに残るのは、小さい火だけ。わたしは、もう燃えたことがあるから。

reply threat_burn -> her_story special=threat_post
| 燃やしても、いいよ。わたしは、一回、燃えたことがある。
| 二回目は、たぶん、一回目ほど熱くない。

choices her_story
- cool -> story_listen
  > 燃えたって、いつ？
- warm -> story_pry
  > 何やって燃えたの？教えてよ
- hot -> story_deserve
  > どうせ、自業自得でしょ

reply story_listen -> name
| 十八のとき。バイト先で、冗談の写真を撮った。三日で、名前と学校と家が出た。
| 推薦も、バイトも、友だちも、なくなった。
| それから、夜になると読んでる。ずっと。それで、きみを見つけた。

reply story_pry -> name
| 十八のとき、バイト先で、冗談の写真を撮った。三日で、名前と学校と家が出た。
| 教えても、きみは、たぶん笑わない。笑う人の文は、もっと短いから。
| 夜になると読んでる。それで、きみを見つけた。

reply story_deserve -> name
| 自業自得。そう。十八のとき、バイト先で、冗談の写真を撮った。悪いことだった。
| でも、悪いことの大きさと、燃える大きさは、同じじゃなかった。
| それから、夜のあいだ読んでる。それで、きみを見つけた。

# -- the listening way: three exchanges --

choices watched
- cool -> watched_how
  > どこから見てたの？
- warm -> watched_how
  > 五人も燃えて、見ものだったでしょ
- hot -> watched_proud
  > よく見てるね。全部、わたしがやった
  | よく見てるね。そう、全部わたしがやった。

reply watched_how -> her_fire
| カフェの人。配信の子。係長さん。コーチ。パトロールの人。
| どの火事も、最初の一本のリプは、きみだった。
| 最初の一本って、あとから誰も覚えてないんだよ。

reply watched_proud -> her_fire
| うん。知ってる。
| どの火事も、最初の一本のリプは、きみだった。
| 最初に火をつけた人のことは、あとから誰も覚えてない。燃えた人以外は。

choices her_fire
- cool -> her_ask
  > あなたも、燃えたことがあるの？
- warm -> her_ask
  > 詳しすぎ。ずっと張りついてたの？
- hot -> her_deserve
  > 燃えたなら、何かやったんでしょ

reply her_ask -> after_fire
| 燃えたことがあるから、つい、見てしまうの。
| 十八のとき。バイト先で、冗談の写真を撮った。
| 三日で、名前と学校と家が出た。
| 推薦も、バイトも、友だちも、なくなった。

reply her_deserve -> after_fire
| やったよ。十八のとき、バイト先で、冗談の写真を撮った。
| 悪いことだった。三日で、名前と学校と家が出た。
| 悪いことの大きさと、燃える大きさは、同じじゃなかった。

choices after_fire
- cool -> after_listen
  > それから、どうしてたの？
- warm -> after_listen
  > その写真、今も検索すると出てくるの？
- hot -> after_whine
  > 昔の話を、今さらされても

reply after_listen -> name
| 燃えたあとって、何も残らないと思うでしょ。
| 残るんだよ。小さい火が。夜になると、ちょっとだけ明るくなる。
| それで、読んでた。ずっと。

reply after_whine -> name
| そうだね。昔の話。
| でも、燃えたあとも、小さい火は残る。
| 夜になると、ちょっとだけ明るくなる。それで、きみを見つけた。

choices name
- cool -> name_ask
  > わたしを、見つけた？
- warm -> name_ask
  > で、わたしに何の用？暇なの？
- hot -> name_threat
  > 脅し？通報するよ

reply name_ask -> date
| きみのIDを見て、思い出した子がいる。
| ほむ、って呼ばれてた子。
| カフェの人のうさぎのラテを、きみは、ねこって言った。
| ほむも、屋上の雲を、うさぎかねこかって書いてた。
| それと、いちばんとがった文のあとに、（笑）ってつけるくせ。

reply name_threat -> date
| 脅しじゃない。通報してもいいよ。
| ただ、きみのIDを見て、思い出した子がいる。
| ほむ、って呼ばれてた子。
| うさぎのラテを、ねこって言うところが、同じだった。

choices date
- cool -> date_remember
  > ……6月2日のこと？
- warm -> date_what
  > 何の話か、わからない
- hot -> date_shut
  > その名前で呼ぶな

reply date_remember -> photo
| やっぱり、覚えてるんだね。
| 6月2日。屋上の写真。空が、すごく近かった写真。

reply date_what -> photo
| 6月2日。屋上の写真。空が、すごく近かった写真。
| 覚えてないなら、それでいい。わたしは、覚えてる。

reply date_shut -> photo
| ……ごめん。
| でも、6月2日の、屋上の写真のことを、話させて。空が、すごく近かった写真。

choices photo
- cool -> photo_quiet
  > ……あの写真、まだ覚えてるんだ
- warm -> photo_where
  > その写真、まだどこかに残ってるの？
- hot -> photo_mock
  > 屋上で自撮りとか、浮かれてたよね（笑）

reply photo_quiet -> confess
| 覚えてる。フェンスの影と、うさぎみたいな雲。何回も、見たから。
| ……あの日のことで、言わなきゃいけないことがある。

reply photo_where -> confess
| 消されたあとも、スクショは残ってる。わたしも、一枚、持ってる。
| ……そのことで、言わなきゃいけないことがある。

reply photo_mock -> confess
| 浮かれてた、のかな。空が近くて、うれしかっただけだと思う。
| ……その写真のことで、言わなきゃいけないことがある。

choices confess
- cool -> confess_listen
  > 続けて
- warm -> confess_listen
  > なんで、それを知ってるの
- hot -> confess_stop
  > 聞きたくない
  | 聞きたくない。もう終わったことだから。

reply confess_listen -> anger
| あの写真を、最初に引用したのは、わたし。
| 「この制服、あそこの高校じゃない？屋上って立入禁止でしょ」
| 十七だった。ふられた帰りで、誰かに怒りたかった。それだけ。

reply confess_stop -> anger
| 終わったこと……。ほんとうに、そうならいいと思う。
| あの写真を、最初に引用したのは、わたし。十七だった。
| 誰かに怒りたかった。それだけの理由で。

choices anger
- cool -> anger_quiet
  > ……そうだったんだ
- warm -> anger_why
  > なんで今さら、言うの
- hot -> anger_rage
  > ふざけないで
  | ふざけないで。あれで、全部なくなったんだよ。

reply anger_quiet -> drafts
| ……うん。
| 怒っていいよ。何を書いても、いい。

reply anger_why -> drafts
| 今さら、だよね。
| 五人が燃えるのを見て、やっと言えた。遅すぎるけど。
| 何を書いてもいいよ。

reply anger_rage -> drafts
| うん。
| 全部なくなったのは、わたしのせい。
| 何を書いてもいいよ。ちゃんと読むから。

# Set 9: the drafts. Shown as not sent while the gauge is below 60.
choices drafts drafts
- hot -> drafts_read
  > お前のせいで、全部なくなった
  | お前のせいで、全部なくなった。学校も、友だちも、名前も。
- hot -> drafts_read
  > 今度は、お前を燃やしてやる
  | 今度はお前を燃やしてやる。住所も名前も、全部さがして。
- warm -> drafts_read
  > 一生、許さない
  | 一生、許さないから。

reply drafts_read -> after_drafts
| ……打っては、消してるでしょ。
| 届いても、届かなくても、ちゃんと受け取る。
| それくらいのことを、したから。

choices after_drafts
- cool -> ask_listen
  > ……続けて
- warm -> ask_listen
  > それで、何が言いたいの
- hot -> ask_mock
  > 謝ったから許せって？

reply ask_listen -> ember
| お願いがあるの。
| もう、誰も燃やさないで。
| きみが燃やした五人のなかに、十七のわたしが、いつもいた。

reply ask_mock -> ember
| 許さなくていい。
| ただ、お願い。もう、誰も燃やさないで。
| 燃やす側にいれば、燃やされない気がするの、知ってる。わたしもそうだった。

choices ember
- cool -> ember_stop
  > ……わかった。もう、やめる
- warm -> ember_maybe
  > 約束は、できない
- hot -> ember_never
  > やめない。燃える方が悪い
  | やめない。燃える方が悪いんだから。

reply ember_stop -> account
| ……ありがとう。
| のこりび、って名前、燃えたあとに残る火のこと。今日は、すこしだけ、小さくなった気がする。
| ひとつだけ、聞いていい？ほむのアカウント、まだ残ってるの、知ってた？

reply ember_maybe -> account
| それでいい。約束は、守れないと、また燃えるから。
| のこりび、って名前、燃えたあとに残る火のこと。きみにも、たぶん、あるよね。
| ひとつだけ、聞いていい？ほむのアカウント、まだ残ってるの、知ってた？

reply ember_never -> account
| そっか。
| のこりび、って名前、燃えたあとに残る火のこと。きみのは、まだ、大きいままなんだね。
| ひとつだけ、聞いていい？ほむのアカウント、まだ残ってるの、知ってた？

choices account
- cool -> account_know
  > ……知ってた。ずっと、開けなかった
- warm -> account_gone
  > とっくに消えてると思ってた
- hot -> account_who
  > そんなの、他人のアカウントでしょ

reply account_know -> tonight
| そっか。開けないまま、新しいアカウントで、最初に返信する人になったんだね。
| 日付は、06/02のまま止まってる。
| わたしは今夜、もう少しだけ起きてる。

reply account_gone -> tonight
| 消えてない。日付は、06/02のまま止まってる。
| 誰も、消してあげなかったから。わたしは今夜、もう少しだけ起きてる。

reply account_who -> tonight
| 他人……。そうかもしれない。でも、日付は06/02のまま止まってる。
| 他人の日付なら、そんなに目をそらさないでしょ。わたしは今夜、もう少しだけ起きてる。

choices tonight
- cool -> tonight_sleep
  > 今夜は、もう寝て
- warm -> tonight_watch
  > 今夜も、誰かが燃えるの見てるの？
- hot -> tonight_burn
  > 起きてるなら、次の獲物でも探せば

reply tonight_sleep -> goodbye
| ……うん。寝る。きみも、寝て。
| 画面の向こうの夜は、思ってるより長いから。

reply tonight_watch -> goodbye
| 見てる。見てるだけ。
| ……でも今夜は、タイムラインを閉じてみる。

reply tonight_burn -> goodbye
| 獲物、か。わたしも昔、そういう言い方をしてた。
| 今夜は、もう探さない。

# The goodbye colours what the quiet accounts post when the mail clears.
choices goodbye
- end special=clear_quiet
  > 話してくれて、ありがとう
- end special=clear_bye
  > さようなら、のこりび
- end special=clear_cold
  > 二度と、メールしてこないで

# ---- Special tmeets --------------------------------------------------------------------

special clear_quiet
- mob=rom | 今日は、タイムラインで誰も燃えていない。めずらしい夜
- mob=nanashi | なにも起きなかった日のことは、誰もまとめない

# A threat's own event: the quiet observer notices someone hunting.
special threat_post
- mob=rom | 誰かが、誰かを特定しようとしている夜。タイムラインの温度が、少し上がった

special clear_bye
- mob=rom | 今日は、タイムラインで誰も燃えていない。誰かが、誰かに、さようならを言った気がする

special clear_cold
- mob=rom | 今夜は、誰も燃えていない。それだけ

# Posted when she appears: only the quiet observer notices.
special arrival release
- mob=rom | （見ているだけです。今夜も、誰かが誰かにメールを打っている気がする）

# ---- After a clearing ------------------------------------------------------------------

end_tmeets
- | ……
- | 今夜は、読むのをやめて、寝ることにした。

# ---- The crowd's pile-on when she flames: the player is the one identified ------------

reactions
- mob=tokutei | 五件の炎上、全部で最初にリプしてたアカウント、特定しました。本人です
- mob=matome | 【特定】カフェ・配信者・会社員・コーチ・自警団　五件の炎上の「着火役」アカウント、その正体
- mob=aori | 燃やし屋さん、自分が燃える番で草。因果応報ってこういうこと
- mob=expert | 炎上には必ず「最初の一本」がある。私は最初から注目していました
- mob=mama | 五人の人生を燃やして、何がしたかったんでしょうか
- mob=newsbot | 【速報】「燃やし屋」がトレンド入り（自動投稿）
- mob=nani | なにがあったの？燃やし屋？
- mob=rom | ……わたしは、ずっと見てた。こうなるのも
