# Follower 5 — 正論パトロール, twenty-six, night shifts at a warehouse, nights online
# "correcting" strangers by piling onto their flamings. Blunt, short, sure of himself.
# Incident if he flames: his own posts from eight years ago, cruel jokes about a
# classmate, are dug up; the hunter becomes the hunted. Clear: he stops, and turns the
# question on the player: why do you reply to everyone?

follower 5
name | 正論パトロール
id | seiron_patrol
gauge 50
profile
| 間違っている投稿を、見逃さない。
| 拡散で、社会を少しだけ正しくする。
| 通報・引用は正当な批判です。
| 反論はDMではなく、公開で。
home_profile | 不正・炎上案件を監視中。見逃さない。許さない。拡散は正義。反論は公開で受け付けます。
normal_end
| 正論パトロールは、その夜、誰も引用しなかった。
| 次の夜も、その次の夜も。
|
| 最後の投稿は、こうだった。
|
| 「八年前、俺は同級生の顔を笑った。
| それから、誰かを正すふりで、ずっと誰かを笑ってた。
| 正しかったことは、一度もなかったと思う」
|
| 高校の同級生から、一通だけ返信があった。
| 「もういいよ。お前も、もう寝な」
|
| 「[NAME]。あんたも、たまには寝ろよ」

first_tmeet rt=15 fav=48
| 本日の通報件数：十二。
| 見逃されている「間違い」は、まだ山ほどある。
| 新しいフォロワーへ。俺は、引用する側だ。

# ---- Ordinary tmeets -------------------------------------------------------------------
# Group 0: the patrol.
tmeets 0
- rt=33 fav=90 | 飲食店の投稿で客の顔を出すのは、プライバシーの侵害だ。何度言えばわかる。
- fav=41 | 「言い方がきつい」と言われた。正しいことに、言い方は関係ない。
- rt=12 fav=55 | 夜勤明け。倉庫の仕分けは、間違えたら一発でわかる。ネットも、そうあるべきだ。
- | 今日も、誰も「ありがとう」とは言わない。正すとは、そういう仕事だ。
- fav=20 | 拡散希望、と書くと拡散される。正義は、数で勝つ。

# Group 1: the hunt.
tmeets 1
- rt=50 fav=130 | 新しい案件を見つけた。八年前の投稿でも、間違いは間違いだ。
- fav=66 | 「もうやめてあげて」と言う人へ。やめたら、またやる。
- | 引用が三百を超えた。俺の言葉が、届いている。
- fav=24 | 夜勤の休憩時間に、スクリーンショットを整理している。
- | 謝罪文が出た。誤字が二つ。心がこもっていない証拠だ。

# Group 2: after his own old posts surface. Whatever he does next, he is quieter.
tmeets 2
- | 今日は、一件も引用していない。
- fav=12 | 倉庫の仕分けで、ひとつ間違えた。班長が「誰でも間違えるよ」と言った。
- | 正しさって、誰のためにあるんだろう。
- fav=8 | 通知を切った。静かだ。夜勤の倉庫より、静かだ。
- | 八年前の自分に、引用をつけたい。つけられない。

# ---- The conversation -----------------------------------------------------------------

opening -> hello
| フォローした。あんたのリプ履歴、全部見た。
| カフェの店主にも、配信者にも、社畜にも、怪しいコーチにも、返信してる。
| 何者だ？

choices hello
- cool -> hello_just
  > ただの、通りすがりです
- warm -> hello_fan
  > 正論パトロールさんこそ、何者？
- hot -> hello_same
  > 同業者ですよ。燃えるの、見るの好きで
  | 同業者ですよ。燃えてるの見るの、好きなんで。

reply hello_just -> reports
| 通りすがりが、あんなに返信するか。まあいい。
| 俺は、間違っている投稿を正している。今日の通報は、十二件だ。

reply hello_fan -> reports
| 俺は、見逃さない人間だ。
| 間違った投稿を見つけて、正しく批判する。拡散する。今日の通報は、十二件だ。

reply hello_same -> reports
| 同業者……？一緒にするな。俺は、見て楽しんでるんじゃない。
| 正しているんだ。今日だけで、通報十二件。

choices reports
- cool -> reports_tired
  > 十二件も見てたら、疲れない？
- warm -> reports_record
  > 十二件って、自己ベストですか？
- hot -> reports_fun
  > 通報って、ただのストレス発散でしょ

reply reports_tired -> rules
| 疲れない。見逃すほうが、疲れる。
| 間違いは、誰かが正さないと残る。

reply reports_record -> rules
| ベストは、三十一件だ。去年の年末。
| 間違いは、数えればきりがない。誰かが正さないと残る。

reply reports_fun -> rules
| 発散じゃない。正しいことを、してるだけだ。
| 間違いは、誰かが正さないと残る。

choices rules
- cool -> rules_who
  > 正しいかどうかは、誰が決めるの？
- warm -> rules_agree
  > ネットにもルールは必要ですよね
- hot -> rules_fun
  > 正義って、叩く言い訳に便利だよね
  | 正義って、人を叩く言い訳としては最高に便利だよね。

reply rules_who -> target
| 誰が、って……常識だろ。みんながおかしいと思うことは、おかしい。
| 今夜も一件、見つけた。

reply rules_agree -> target
| だろ。誰も言わないから、俺が言う。
| 今夜も一件、見つけた。

reply rules_fun -> target
| 言い訳じゃない。……言い訳じゃない。
| 今夜も一件、見つけた。見てろ。

choices target
- cool -> target_who
  > どんな人なの？
- warm -> target_what
  > 何が間違ってたの？
- hot -> target_join
  > 引用、手伝いましょうか
  | 引用、手伝いましょうか。数は多いほうがいいでしょ。

reply target_who -> report
| 大学生だ。食べ残しの写真を上げてた。「多すぎて無理」って。
| 食べ物を粗末にするのは、間違いだ。もう四十件、引用がついてる。

reply target_what -> report
| 食べ残しの写真だ。「多すぎて無理」って、笑いながら。
| 作った人の気持ちを考えてない。だから、引用した。もう四十件ついてる。

reply target_join -> report
| ……助かる。引用は、数だ。
| 食べ残しの写真を上げてる大学生だ。もう四十件は引用がついてる。

choices report
- cool -> report_how
  > その大学生、今どうしてるかな
- warm -> report_too
  > 店にも、通報しといたほうがいいですね
- hot -> report_school
  > 大学名まで出しちゃえば？
  | いっそ、大学名まで出しちゃえば？学生証とか、写ってないかな。

reply report_how -> why
| どうしてるか……。アカウントに鍵をかけた。それだけだ。
| 鍵をかけたってことは、反省してないってことだ。たぶん。

reply report_too -> why
| 店にも送った。「お宅の料理が粗末にされています」。返事は、まだない。
| 返事がないのは、いつものことだ。

reply report_school -> why
| ……大学名は、出さない。写ってなかった。
| 探しはしたけどな。

choices why
- cool -> why_ask
  > どうして、そこまでやるの？
- warm -> why_good
  > その大学生、ほかの投稿も見た？
- hot -> why_good
  > もっとやりましょう、燃やし足りない
  | もっとやりましょうよ。まだ燃やし足りない。

reply why_ask -> night
| 誰かがやらないと、間違いが残る。
| 残った間違いは、次の誰かを傷つける。だから、やる。
| ……そろそろ休憩が終わる。夜勤なんだ。

reply why_good -> night
| ……ああ。ほかの投稿も、全部見た。まだ、足りない。
| 大学生の投稿、消えた。消えても、スクショは残してある。
| 夜勤の休憩が終わる前に、もう一件いける。

choices night
- cool -> night_work
  > 夜勤なんだ。お疲れさま
- warm -> night_where
  > 夜勤って、どこの倉庫？
- hot -> night_lonely
  > 夜中にネット警察って、さみしくない？
  | 夜中にひとりでネット警察って、正直さみしくない？

reply night_work -> new_target
| 倉庫で、荷物の仕分けだ。朝に帰って、昼に寝る。
| ……「お疲れさま」か。倉庫じゃ、誰も言わない。
| 次の案件も、もう見つけてある。

reply night_where -> new_target
| 言うわけないだろ。……駅の向こうの、でかいとこだ。
| 朝に帰って、昼に寝る。次の案件も、もう見つけてある。

reply night_lonely -> new_target
| さみしくは、ない。
| 怒ってるときだけ、みんなリプをくれる。……それで、十分だ。
| 次の案件も、もう見つけてある。

choices new_target
- cool -> new_stop
  > あの大学生、もう反省してるかも
- warm -> new_what
  > 次は、どんな案件？
- hot -> new_join
  > 八年前の投稿でも、燃やせますよね
  | 八年前の投稿でも、燃やせますよね。ネットは忘れないし。

reply new_stop -> fork
| 反省？してたら、最初から書かない。
| 次の案件は、ある店主の八年前の投稿だ。昔、客を笑いものにしてた。

reply new_what -> fork
| 八年前の投稿だ。ある店主が、昔、客を笑いものにしてた。
| 今は人気店らしい。許されると思うか？

reply new_join -> fork
| ネットは忘れない。だから、俺が掘る。
| ある店主の八年前の投稿だ。昔、客を笑いものにしてた。

# The fork: question him (he opens up), or hunt with him.
choices fork
- cool -> fork_ask
  > 八年前の自分、思い出せる？
  | 八年前って、自分が何を書いてたか、思い出せる？
- warm -> fork_hunt
  > 八年前でも、アウトはアウトですよね
- hot -> fork_hunt
  > 一緒に掘りましょう。燃やそう
  | 一緒に掘りましょう。今夜中に燃やしましょう。

reply fork_ask -> friend
| ……八年前。高校生だ。
| 何を書いてたかなんて、覚えてない。覚えてないことに、今、気づいた。

reply fork_hunt -> hunt
| よし。店の住所、営業時間、八年前のスクショ。全部そろえる。
| 夜勤の休憩時間が、いちばん集中できる。

# -- questioning: four exchanges --

choices friend
- cool -> friend_who
  > 高校のとき、友だちいた？
- warm -> friend_who
  > 八年前、何してた？
- hot -> friend_mock
  > どうせ高校でも、ぼっちだったんでしょ

reply friend_who -> school
| 高校生だった。友だちは、一人だけいた。あいつは、たぶんもう、俺のこと友だちだと思ってない。
| ……なんで、こんな話をしてるんだ、俺は。

reply friend_mock -> school
| ぼっちじゃない。一人だけ、いた。
| あいつのことを、俺は、笑ったことがある。

choices school
- cool -> school_listen
  > 話したくなければ、いいよ
- warm -> school_listen
  > その人と、何があったの？
- hot -> school_dig
  > それ、詳しく。スクショある？（笑）

reply school_listen -> hurt
| あいつの顔のことを、書いたことがある。面白いと思って。
| いいねが、たくさん付いた。あいつは、次の日から学校に来なくなった。

reply school_dig -> hurt
| スクショ……は、ない。消した。でも、覚えてる。
| あいつの顔のことを書いた。いいねが付いた。あいつは、学校に来なくなった。

choices hurt
- cool -> hurt_now
  > それで、今は正す側にいるの？
- warm -> hurt_left
  > その投稿、まだどこかに残ってるかもね
- hot -> hurt_same
  > 結局、今もやってること同じだよね
  | 結局、今もやってること同じだよね。相手が変わっただけで。

reply hurt_now -> quiet
| 正す側にいれば、笑う側にはいない気がした。
| ……いや。違うな。気がしたかっただけだ。

reply hurt_left -> quiet
| ……残ってる、かもしれない。消したのは、俺の画面の中だけだ。
| 正す側にいれば、笑う側にはいない気がしてた。

reply hurt_same -> quiet
| 同じ……。
| 言い返そうとしたけど、言葉が出てこない。

choices quiet
- cool -> quiet_rest
  > 今日は、誰も引用しないで寝よう
- warm -> quiet_store
  > でも、あの店主の件は放っとけないでしょ
- hot -> quiet_back
  > まあ、過去は過去。今夜も正そう

reply quiet_rest -> dug
| ……今夜は、引用しない。たぶん。
| そう決めた次の日の朝、通知が止まらなくなった。

reply quiet_store -> dug
| ……店主の件は、下書きのままだ。今夜は、出さなかった。
| そう決めた次の日の朝、通知が止まらなくなった。

reply quiet_back -> dug
| 過去は過去。……そうだよな。
| そう思った次の日の朝、通知が止まらなくなった。

# -- hunting: three exchanges --

choices hunt
- cool -> hunt_stop
  > やっぱり、やめない？
- warm -> hunt_go
  > どれくらい集まった？
- hot -> hunt_go
  > 住所も出しちゃいましょう
  | 店の住所も出しちゃいましょう。行って確かめる人、きっといますよ。

reply hunt_stop -> dox
| やめない。間違いは、間違いだ。
| ……ただ、住所は、出さないでおく。そこまでは、たぶん、違う。

reply hunt_go -> dox special=store_dox
| スクショ二十枚。店の写真。営業時間。
| 住所は……出した。誰かが、もう店の前の写真を上げてる。

choices dox
- cool -> dox_worry
  > 店の人、大丈夫かな
- warm -> dox_count
  > 引用、何件ついた？
- hot -> dox_more
  > 家族のアカウントも探しましょう
  | 店主の家族のアカウントも探しましょうよ。芋づる式に。

reply dox_worry -> win
| 大丈夫かどうかは……俺の仕事じゃない。
| 引用が三百を超えた。店は、臨時休業するらしい。

reply dox_count -> win
| 三百。俺の投稿で、いちばん多い。
| 店は、臨時休業するらしい。

reply dox_more -> win
| 家族……。娘のアカウントが、見つかった。高校生だ。
| ……引用は、しない。しない。店は、臨時休業するそうだ。

choices win
- cool -> win_empty
  > それで、すっきりした？
- warm -> win_empty
  > 勝った、って感じ？
- hot -> win_next
  > 次の獲物、いきましょう

reply win_empty -> dug
| すっきり……しない。なんでだ。
| そう思った次の朝、通知が止まらなくなった。

reply win_next -> dug
| ああ、次だ。……次。
| そう言った次の朝、通知が止まらなくなった。

# -- after: his own old posts --

choices dug
- cool -> dug_calm
  > どうしたの？落ち着いて
- warm -> dug_what
  > 何が見つかったの？
- hot -> dug_laugh
  > 今度は自分が掘られる番だね（笑）

reply dug_calm -> classmate special=old_posts
| 八年前の、俺の投稿が出てきた。同じアイコンだった。それだけで、特定された。
| 高校の同級生の顔のことを、笑って書いた投稿だ。

reply dug_what -> classmate special=old_posts
| 俺の、八年前の投稿だ。高校の同級生の顔のことを書いた、あれだ。
| アイコンが同じだった。それだけで。

reply dug_laugh -> classmate special=old_posts
| ……笑えよ。八年前の俺の投稿が、掘られた。アイコンが同じだった。
| 高校の同級生の顔を、ネタにした投稿だ。引用が、もう五百ついてる。

choices classmate
- cool -> classmate_think
  > その同級生も、これを見てるかもね
- warm -> classmate_reply
  > 同級生、何かリプしてる？
- hot -> classmate_shut
  > 同級生に、口止めしとけば？

reply classmate_think -> panic
| ……見てる、かもしれない。八年ぶりに、あいつの目の前に、あの投稿が出てる。
| 通知が、止まらない。

reply classmate_reply -> panic
| 一件だけ。「……この投稿、覚えてる」って。
| それに、もう二百の引用がついてる。通知が、止まらない。

reply classmate_shut -> panic
| 口止め……。八年前にも、俺は何も言わなかった。今さら、何を言えって。
| 通知が、止まらない。

# The late fork: breathing first keeps it to what he wrote (owning it, the apology, the
# followers leaving); fighting back spreads it (digging the diggers, his old allies,
# his workplace).
choices panic
- cool -> panic_breathe
  > まず、深呼吸しよう
- warm -> panic_fight
  > 「八年前のことだ」って反論したら？
- block -> blocked_boomerang
  > ブーメラン乙。あんたが一番のクズじゃん
  | ブーメラン乙（笑）結局あんたが一番のクズじゃん。

reply panic_breathe -> old_posts
| ……吸った。吐いた。
| 引用のなかに、俺がいつも書いてた言葉がある。「反省してたら、最初から書かない」。

reply panic_fight -> redig
| 「八年前だ」……俺が、何百回も否定してきた言い訳だ。
| 自分で使えるわけがない。……なのに、指が勝手に、掘ったやつのアカウントを開いてる。

reply blocked_boomerang
| ……そうだな。
| でも、あんたに言われる筋合いはない。ブロックする。

# -- the spreading branch: three exchanges --

choices redig
- cool -> redig_stop
  > 掘り返すのは、やめとこう
- warm -> redig_look
  > 掘ったやつ、どんな人？
- hot -> redig_go
  > 掘ったやつの過去も、掘っちゃえ
  | 掘ったやつの過去も、掘り返しちゃいましょう。お互いさまでしょ。

reply redig_stop -> allies
| ……閉じた。閉じたら、手が震えてた。
| いっしょに引用してた連中が、今は俺を引用してる。

reply redig_look -> allies
| 大学生だ。前に俺が引用した、食べ残しの写真の。
| いっしょに引用してた連中も、今は俺を引用してる。

reply redig_go -> allies special=redig_post
| 一件、上げた。そいつの二年前の投稿。……十分で、「正義マンの逆ギレ」ってまとめられた。
| いっしょに引用してた連中が、今は俺を引用してる。

choices allies
- cool -> allies_leave
  > 離れていった人は、追わなくていい
- warm -> allies_who
  > 誰が、いちばん叩いてる？
- hot -> allies_fight
  > 裏切り者、まとめて晒しましょう

reply allies_leave -> workplace
| 追わない。……追う相手が、もういない。
| 夜勤の休憩中に、班長から電話が来た。「お前のことで、倉庫に電話がかかってきてる」。

reply allies_who -> workplace
| いちばん多いのは、俺がフォローしてたやつだ。俺の言葉を、そのまま使ってる。「反省してたら、最初から書かない」。
| 夜勤の休憩中に、班長から電話。「お前のことで、倉庫に電話が来てる」。

reply allies_fight -> workplace
| 晒せない。晒す言葉が、全部俺のものだから。
| 夜勤の休憩中に、班長から電話が来た。「お前のことで、倉庫に電話が来てる」。

choices workplace
- cool -> work_sorry
  > 班長さんには、正直に話そう
- warm -> work_who
  > 倉庫の場所、誰がバラしたんだろうね
- hot -> work_quit
  > もう、倉庫ごと辞めちゃえば？

reply work_sorry -> question
| 話した。班長は「八年前のことは知らん。今日の仕分けは、ちゃんとやれ」って。
| なあ、[NAME]。ずっと聞きたかった。あんたは、なんで全員にリプしてるんだ？

reply work_who -> question
| ……俺だ。駅の向こうの、でかい倉庫って、どこかに書いた。班長は「仕分けは、ちゃんとやれ」とだけ。
| なあ、[NAME]。あんたは、なんで全員にリプしてるんだ？

reply work_quit -> question
| 辞めない。仕分けは、俺が間違えない、たったひとつの仕事だ。
| ……なあ、[NAME]。あんたは、なんで全員にリプしてるんだ？

# -- the quiet branch: three exchanges --

choices old_posts
- cool -> old_own
  > 書いたことは、認めるしかないよ
- warm -> old_old
  > 高校生なんて、みんなやってたでしょ
- hot -> old_delete
  > 全部消して、別人でしたって言えば？
  | 全部消して、「別人です」って言い張ればいいよ。

reply old_own -> apologize
| 認める……。認めたら、終わる気がする。
| でも、認めなかったら、俺は八年前のまま、ずっとここにいる。

reply old_old -> apologize
| みんな……。高校生だった。でも、あいつも高校生だった。
| 同じ年の、同じ教室の。

reply old_delete -> apologize
| 別人……。別人になりたくて、このアカウントを作ったんだ。
| 消しても、スクショは残る。俺が一番よく知ってる。

choices apologize
- cool -> apol_him
  > 謝るなら、まずその同級生に
- warm -> apol_public
  > 謝罪文出したら、引用で祭りだね
- hot -> apol_counter
  > 掘ったやつを、逆に晒し返そう
  | 掘ったやつを、逆に晒し返しましょう。得意でしょ？

reply apol_him -> leaving
| あいつの連絡先は、もうない。でも、あいつのアカウントは、知ってる。ずっと知ってた。
| ……送った。一行だけ。「ごめん」。
| フォロワーは、半分になった。

reply apol_public -> leaving
| 謝罪文……。誤字を探される。心がこもってないと言われる。
| 俺が、ずっとそうしてきたから。
| 出す前から、フォロワーが半分になった。

reply apol_counter -> leaving
| 晒し返す……。指は、もう動きかけてた。
| 止めた。止められた。なんでかは、わからない。
| フォロワーは、半分になった。

choices leaving
- cool -> leaving_ok
  > 減ったフォロワーは、気にしなくていい
- warm -> leaving_ok
  > 味方は、残ってる？
- hot -> leaving_mock
  > 正義の味方、誰もいなくなったね

reply leaving_ok -> question
| いっしょに引用してたやつらが、今は俺を引用してる。
| ……あいつらの気持ちが、今なら、わかる。
| なあ、[NAME]。ずっと聞きたかった。あんたは、なんで全員にリプしてるんだ？

reply leaving_mock -> question
| ああ。誰もいない。
| いっしょに正してたやつらが、今は俺を正してる。
| なあ、[NAME]。あんたは、なんで全員にリプしてるんだ？

choices question
- cool -> question_talk
  > 話したかったから、かな
- warm -> question_bored
  > ……暇だったから
- hot -> question_fire
  > 燃えるところを、近くで見たいから
  | 正直に言うと、燃えるところを近くで見たいから。

reply question_talk -> stay
| ……話したかった、か。俺も、たぶん、そうだった。怒ってるときしか、話しかけられなかっただけで。

reply question_bored -> stay
| 暇だった、か。暇な夜に、人は人を燃やすんだな。俺もだ。

reply question_fire -> stay
| ……近くで見たい、か。正直だな。俺は、正直じゃなかった。

choices stay
- cool -> stay_rest
  > アカウント、しばらく休んでみたら？
- warm -> stay_new
  > 別アカ作って、やり直せばいいじゃん
- hot -> stay_fight
  > 残って、また正せばいいよ

reply stay_rest -> last
| 休む。引用も、通報も、しない。
| 倉庫の仕分けは、明日もある。間違えたら、班長に謝る。それでいい。

reply stay_new -> last
| 別アカ……。八年前も、そうやってここに来たんだ。
| もう、やめる。倉庫の仕分けは、明日もある。間違えたら、班長に謝る。

reply stay_fight -> last
| また正す……。俺に、まだ正せるものがあるのか。
| 倉庫の仕分けは、明日もある。それだけは、確かだ。

choices last
- cool -> last_reply
  > 同級生のこと、まだ考えてる？
- warm -> last_show
  > 同級生の反応、スクショで見せてよ
- hot -> last_numbers
  > 引用、いま何件？

reply last_reply -> dawn
| 考えてる。あいつに届く言葉が、俺にあるのかどうか。
| ……外が、明るくなってきた。夜勤明けの時間だ。

reply last_show -> dawn
| 見せない。あいつのことは、もう誰にも見せない。
| ……外が、明るくなってきた。夜勤明けの時間だ。

reply last_numbers -> dawn
| 数えてない。もう、数えない。
| ……外が、明るくなってきた。夜勤明けの時間だ。

choices dawn
- cool -> dawn_sleep
  > 明るくなったら、ちゃんと寝よう
- warm -> dawn_photo
  > 朝焼け、写真で上げたら？いいね来るよ
- hot -> dawn_next
  > 朝になったら、また誰か燃えてるよ

reply dawn_sleep -> goodbye
| 寝る。今夜は……いや、今朝は、誰も引用しないで。
| [NAME]。あんたと話して、わかった。俺は、誰かに話しかけたかっただけだ。

reply dawn_photo -> goodbye
| 上げない。いいねのために空を撮るのは、なんか違う。
| [NAME]。あんたと話して、わかった。俺は、誰かに話しかけたかっただけだ。

reply dawn_next -> goodbye
| 燃えてるだろうな。でも、それを探すのは、もう俺じゃない。
| [NAME]。……ありがとう、って言うのは、変か。

# The goodbye colours what he posts after the night when the conversation clears.
choices goodbye
- end special=clear_sleep
  > おやすみ、パトロールさん
- end special=clear_work
  > 明日の仕分け、がんばって
- end special=clear_alone
  > ふーん。ま、勝手にすれば

# ---- Special tmeets --------------------------------------------------------------------

special old_posts
- mob=tokutei rt=4100 fav=6200 detail=old_thread | 【発掘】正論パトロール氏、八年前の別アカウントがこちら。アイコンが同じ。同級生の容姿をネタにした投稿多数
- mob=classmate | ……この投稿、覚えてる

# A provoking reply's own event: the shop's address goes up.
special store_dox
- rt=260 fav=410 | 【拡散希望】八年前に客を笑いものにしていた店主の店。住所と営業時間はこちら。許すかどうかは、各自で判断を
- mob=tokutei | 店の前、いま撮ってきた。のれん出てる

special redig_post
- rt=90 fav=40 | 俺を掘ったアカウントの二年前の投稿。人のことを言えるのか。
- mob=matome | 【悲報】正論パトロール氏、掘った相手を掘り返して逆ギレ　ブーメランの二周目

special clear_sleep
- fav=30 | 今夜は、誰も引用しなかった。寝る。
- mob=classmate | あいつの最後の投稿、読んだ。返事は、もう少し考える

special clear_work
- fav=22 | 夜勤明け。仕分け、一個も間違えなかった。「がんばって」と言われたのは、何年ぶりだろう。今夜は、誰も引用しなかった。
- mob=classmate | あいつの最後の投稿、読んだ。返事は、もう少し考える

special clear_alone
- fav=3 | 寝る。

# Posted when he appears.
special hello release
- rt=20 fav=70 | 新しいフォロワーへ。俺はコーチや配信者に群がる連中も、ちゃんと見ている。
- mob=aori | 正義マン、また増えてる。見てて飽きない

# ---- Threads --------------------------------------------------------------------------

thread old_thread
- mob=aori | ブーメランきれいに刺さってて草
- mob=matome | まとめました。「正論」時代と八年前の投稿、並べて比較
- mob=mama | 人を責めるときの言葉が、全部自分に返ってきてますね
- mob=classmate | 俺のことです。もう昔の話です。でも、あのときは学校に行けなかった
- | これは本当に俺の投稿だ。消さない
- mob=nani | なにがあったの？正義？

# ---- After a clearing ------------------------------------------------------------------

end_tmeets
- | 夜勤明け。朝の空がきれいだった。誰にも言う必要のないことを、ここに書いておく。
- fav=15 | 班長に「最近、顔がやわらかいな」と言われた。やわらかい顔、というのがあるらしい。
- fav=9 | 通報件数：ゼロ。
- | 同級生から、返事が来た。「元気か」。元気だ、と返した。それだけの会話が、八年かかった。

# ---- The crowd's pile-on when he flames ------------------------------------------------

reactions
- mob=tokutei | 本名と勤務先の倉庫、出ました。俺は出してないけど
- mob=matome | 【悲報】ネット自警団アカウント、八年前の容姿いじり投稿が大量発掘　「反省してたら最初から書かない」が刺さる
- mob=aori | 正論パトロール、今夜は自分がパトロールされる側で草
- mob=expert | 加害者が正義を語るのは、よくある心理です。投影といいます（三行で済まない）
- mob=mama | 子どもには、この一連の流れを見せたいです。言葉は、返ってくるって
- mob=classmate | 俺を理由に、あいつを叩くのはやめてほしい。俺は、そんなこと頼んでない
- mob=newsbot | 【速報】「ブーメラン」がトレンド入り（自動投稿）
- mob=nani | なにがあったの？正義の人？
