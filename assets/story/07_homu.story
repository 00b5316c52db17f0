# Follower 7 — ほむ, the account from 06/02. It appears after the first credits roll.
# Every post of hers shows the date 06/02: the day this account stopped. It is the
# player's own first account, from high school, from before they became the one who
# replies first: on 06/02 she posted a photo from the school roof, a stranger quoted it
# ("isn't that uniform from that school? the roof is off-limits"), and by night her
# school, her name and her friend were on the timeline. She never posted again.
# The conversation happens inside that day. Talking to her kindly is talking to who the
# player was. Clear: the true ending. Flame: a quiet refusal (her normal-end text).

follower 7
name | ほむ
id | homu_0602
gauge 40
profile
| 高校二年。
| 空と、ミサキと、絵を描くのが好き。
| いつか、空の絵を描いて生きていきたい。
home_profile | 高二。空の写真と、ときどき絵。フォロワー少なめ、のんびりやってます。
normal_end
| ……そっか。
| [NAME]は、まだ、そっち側にいるんだね。
|
| いいよ。ほむは、ここで待ってる。
| 6月2日のまま、ずっと。
|
| （ほむのアカウントは、それきり何も書かなかった）

first_tmeet image=sky_0602.jpg fav=3
| 屋上、入っちゃった！
| 空がすごく近い。
| （先生には内緒）

# ---- Ordinary tmeets: all from the same day ------------------------------------------
# Group 0: the afternoon of 06/02, before the evening.
tmeets 0
- fav=2 | 数学の小テスト、たぶん半分。空の写真は、満点。
- fav=4 | ミサキが屋上の鍵の場所を知ってた。ミサキは何でも知ってる。
- | 放課後の空って、なんで昼より高く見えるんだろう。
- image=sky_0602.jpg fav=1 | さっきの空、もう一枚。雲が、うさぎに見える。ねこかも。
- | いつか、この空を描いた絵で、展覧会をするのが夢。ちいさい夢。

# Group 1: the evening of 06/02.
tmeets 1
- | 通知が、鳴りやまない。
- | 知らない人が、わたしの学校の名前を書いてる。
- | ごめんなさい。屋上に入ったのは、わたしです。ミサキは関係ないです。
- | お母さんが、台所で、学校と電話してる。声が小さい。

# ---- The conversation -----------------------------------------------------------------

opening -> hello image=sky_0602.jpg
| あれ、フォローされてる！めずらしい。
| このアカウント、誰も見てないと思ってた。
| 今日ね、屋上に入っちゃったんだ。空が、すっごく近かった！

choices hello
- cool -> hello_first
  > はじめまして。……はじめまして、だよね
- warm -> hello_sky
  > その写真、もっと人に見せなよ
  | その写真、もっといろんな人に見せなよ。絶対伸びるって。
- hot -> hello_rule
  > 屋上って、立入禁止じゃないの？（笑）

reply hello_first -> sky
| はじめまして！たぶん。……なんだか、はじめましてじゃない気もするけど。
| 変なの。

reply hello_sky -> sky
| ほんと！？伸びたら、うれしいな！
| 見てくれる人がいるって、こんなにうれしいんだね。

reply hello_rule -> sky
| ……えへへ、内緒だよ？（笑）
| 鍵があいてたの。ちょっとだけ、なら、いいかなって。

choices sky
- cool -> sky_friend
  > 誰と行ったの？
- warm -> sky_friend
  > 誰と行ったの？その子も写ってる？
- hot -> sky_more
  > もっと危ないとこの写真も撮りなよ

reply sky_friend -> dream
| ミサキと！同じクラスの、いちばんの友だち。
| 屋上の鍵の場所、ミサキが知ってたの。空の写真を撮るのは、わたしの係。
| 雲がね、うさぎに見えたの。……ねこかも（笑）あとで、絵にするんだ。

reply sky_more -> dream
| 危ないとこは、こわいからいい（笑）
| 屋上でも、足がふるえた。ミサキは平気な顔してたけど。
| 見て、この雲。うさぎに見える。……ねこかも（笑）あとで、絵にするの。

choices dream
- cool -> dream_listen
  > 将来の夢とか、ある？
- warm -> dream_listen
  > 絵も上げたら、もっと伸びるよ
- hot -> dream_mock
  > 絵で食べていくのは無理でしょ

reply dream_listen -> drawing
| 空の絵を描く人になりたい。ちいさい展覧会とか、してみたい。
| ノートの端に、今日の空も描いてみたんだ。

reply dream_mock -> drawing
| ……無理、かな。みんなそう言う。
| でも、ノートの端に、今日の空を描いてみた。

choices drawing
- cool -> drawing_see
  > その絵、見てみたいな
- warm -> drawing_post
  > 絵と写真、タグつけて両方上げよう
- hot -> drawing_copy
  > 写真をなぞっただけでしょ、それ

reply drawing_see -> quoted
| えへへ、まだ下手だから、ミサキにしか見せてない。うさぎみたいな雲も、ちゃんと描いた。
| ……あ。知らない人から、通知。引用、だって。

reply drawing_post -> quoted
| 上げちゃった！写真の下に、絵も、タグつきで。
| ……あ。知らない人から、通知。引用、だって。

reply drawing_copy -> quoted
| ……なぞっては、ないよ。見ながら描いただけ。
| あ。知らない人から、通知。引用、だって。

# The fork: asking what the quote says stays with her and ミサキ (deleting the photo,
# ミサキ, the evening at home); answering back spreads it (a reply war, her school's
# name, ミサキ's name).
choices quoted
- cool -> quoted_calm
  > なんて書かれてるの？
- warm -> quoted_calm
  > 引用されるって、バズる前ぶれだよ
- hot -> quoted_fuel
  > 言い返しちゃえ
  | 言い返しちゃえ。「だから何？」って。

reply quoted_calm -> pile special=quoted
| 「この制服、あそこの高校じゃない？屋上って立入禁止でしょ」……だって。
| 制服、写ってた？わたしの、肩のところ。

reply quoted_fuel -> war special=quoted
| 「だから何？」……書いちゃった。
| そしたら、引用が、三つになった。五つになった。「この制服、あそこの高校だよね」って。

# -- the spreading way: three exchanges --

choices war
- cool -> war_stop
  > もう返さないで。スマホ置こう
- warm -> war_more
  > 次、なんて返す？
- hot -> war_win
  > 全員論破しちゃえ
  | 全員論破しちゃえ。ほむちゃんのほうが正しいって。

reply war_stop -> school
| ……置いた。置いても、鳴ってる。
| 引用の中に、わたしの学校の名前が出てきた。

reply war_more -> school
| 次……。「制服くらい、どこにでもある」って返した。
| そしたら、「この校章、拡大した」って。学校の名前が、出ちゃった。

reply war_win -> school
| 論破……できなかった。返すたびに、人が増える。
| 学校の名前が、出ちゃった。

choices school
- cool -> school_mom
  > おうちの人に、今すぐ言おう
- warm -> school_trend
  > 学校の名前、トレンドに入るかもね
- hot -> school_deny
  > 「その学校じゃない」って嘘つけば？

reply school_mom -> misaki_out
| お母さんに、言った。お母さん、台所で、学校に電話してる。声が小さい。
| ……ミサキから、「わたしの名前も出てる」って。

reply school_trend -> misaki_out special=school_post
| トレンド……。わたしの学校の名前が、知らない人の文の中で、どんどん増えてく。
| ……ミサキから、「わたしの名前も出てる」って。

reply school_deny -> misaki_out
| 「違う学校です」って書いた。五分で、「嘘つき」って引用がついた。
| ……ミサキから、「わたしの名前も出てる」って。

choices misaki_out
- cool -> out_protect
  > ミサキちゃんは関係ないって、書こう
- warm -> out_what
  > ミサキちゃん、怒ってる？
- hot -> out_blame
  > 鍵のこと、ミサキちゃんのせいにすれば？
  | 鍵の場所を教えたのは、ミサキちゃんでしょ。そっちのせいにすれば？

reply out_protect -> who
| 「ミサキは関係ないです」って、書いた。ミサキから、「ごめんね」って。謝らなくていいのに。
| ねえ、[NAME]って、誰？なんだか、知ってる気がする。

reply out_what -> who
| 怒ってない。「ごめんね」って。ミサキが謝ることじゃないのに。
| ねえ、[NAME]って、誰？なんだか、知ってる気がする。

reply out_blame -> who
| ……ミサキのせいには、しない。しないけど、一瞬、そう書きそうになった自分が、いちばんこわい。
| ねえ、[NAME]って、誰？なんだか、知ってる気がする。

# -- the quiet way: three exchanges --

choices pile
- cool -> pile_delete
  > 写真、いったん消そう
- warm -> pile_wait
  > 反応してる人、何人くらいいる？
- block -> blocked_screenshot
  > うわ、痛いアカウント（笑）スクショしとこ

reply pile_delete -> misaki
| 消した。……消したのに、スクショがまわってる。
| 消したら、「証拠隠滅」って。

reply pile_wait -> misaki
| わかんない。数えられない。通知が、止まらない。
| 「学校に電話した」って書いてる人がいる。

reply blocked_screenshot
| ……あなたも、そっち側なんだ。
| ブロックするね。ごめんなさい。

choices misaki
- cool -> misaki_protect
  > ミサキちゃんのこと、守ってあげて
- warm -> misaki_ask
  > ミサキちゃん、なんて？
- hot -> misaki_blame
  > 鍵のこと、ミサキちゃんのせいにすれば？
  | 鍵の場所を教えたのは、ミサキちゃんでしょ。そっちのせいにすれば？

reply misaki_protect -> evening
| 「ミサキは関係ないです」って、書いた。
| ミサキから、「ごめんね」って来た。謝らなくていいのに。

reply misaki_ask -> evening
| ミサキも、写真に半分写ってたの。ミサキの名前も、出はじめてる。
| 「ごめんね」って来た。ミサキが謝ることじゃないのに。

reply misaki_blame -> evening
| ……ミサキのせいには、しない。
| しないけど、一瞬、そう書きそうになった自分が、いちばんこわい。

choices evening
- cool -> evening_mom
  > おうちの人には、話せた？
- warm -> evening_school
  > 学校の人も、もう見てるかもね
- hot -> evening_trend
  > トレンド入りしてるよ、すごいじゃん

reply evening_mom -> who
| お母さんが、台所で学校と電話してる。声が小さくて、聞こえない。
| 聞こえないほうが、いいのかもしれない。
| ねえ、[NAME]って、誰？なんだか、知ってる気がする。

reply evening_school -> who
| ……見てる、と思う。クラスのグループが、ずっと鳴ってる。
| お母さんが、台所で学校と電話してる。
| ねえ、[NAME]って、誰？なんだか、知ってる気がする。

reply evening_trend -> who
| トレンド……。わたしの学校の名前が、そこにある。
| お母さんが、台所で学校と電話してる。
| ねえ、[NAME]って、誰？なんだか、知ってる気がする。

choices who
- cool -> who_after
  > ……たぶん、きみの、ずっとあとの人
- warm -> who_passer
  > ただの通りすがり。見物に来ただけ
- hot -> who_burner
  > きみを燃やす側の人間だよ
  | 燃やす側の人間だよ。きみみたいな人を、何人も。

reply who_after -> forget
| ……あとの人？よくわかんないけど、あとがあるなら、ちょっとだけ安心した。
| ねえ、今日のこと、明日になったら忘れられるかな。

reply who_passer -> forget
| ……通りすがり、か。通りすがりの人に、こんなに話しちゃった。
| ねえ、今日のこと、明日になったら忘れられるかな。

reply who_burner -> forget
| ……燃やす側。そっか。なのに、どうして、こんなに話してくれるの。
| ねえ、今日のこと、明日になったら忘れられるかな。

choices forget
- cool -> forget_ok
  > 忘れなくていい。でも、明日はちゃんと来るよ
  | 忘れなくていいよ。でも、明日は、ちゃんと来るから。
- warm -> forget_net
  > 忘れられるわけないよ、ネットだもん
- hot -> forget_never
  > 一生残るよ。スクショで
  | 一生残るよ。スクショって、そういうものだから。

reply forget_ok -> tomorrow
| 明日……。明日のわたしは、今日のこと、どう思うんだろう。

reply forget_net -> tomorrow
| ……そっか。ネットは、忘れないんだ。
| じゃあ、わたしが忘れても、誰かが覚えてるんだね。

reply forget_never -> tomorrow
| 一生……。
| じゃあ、一生、今日のままなのかな。わたし。

choices tomorrow
- cool -> tomorrow_ok
  > 明日は、休んでもいいよ
- warm -> tomorrow_face
  > 明日、学校でなんて言われるかな
- hot -> tomorrow_face
  > 学校で、もうみんな知ってるだろうね

reply tomorrow_ok -> window
| 明日、学校に行きたくないな。
| ……ううん、行く。ミサキがひとりになっちゃうから。
| 窓の外、もう暗い。夜の空って、屋上より遠いね。

reply tomorrow_face -> window
| 明日、学校に行きたくないな。
| みんな、知ってるよね。……知ってる。
| 窓の外、もう暗い。夜の空って、屋上より遠いね。

choices window
- cool -> window_look
  > 夜の空も、きっと描けるよ
- warm -> window_shot
  > 夜の空も、撮って上げちゃえば？
- hot -> window_none
  > もう、空の写真なんて誰も見ないよ

reply window_look -> last_post
| 夜の空……。暗い青に、ちょっとだけ白を混ぜるの。描けるかも。
| ……でも、ここには、もう書かないほうがいいのかな。

reply window_shot -> last_post
| 撮らない。撮ったら、また誰かが、どこの窓か探すから。
| ……ここには、もう書かないほうがいいのかな。

reply window_none -> last_post
| ……そうだね。誰も見ない。見られたくもない。
| ここには、もう書かないほうがいいのかな。

choices last_post
- cool -> last_none
  > 最後に、何も書かなくていいよ
- warm -> last_sorry
  > 最後に謝っとけば、丸く収まるよ
- hot -> last_rage
  > 最後に、全員に言い返して消えよう
  | 最後に、引用したやつら全員に言い返してから消えようよ。

reply last_none -> goodbye
| もう、ここには書かないことにする。
| 今日の日付のまま、アカウントは置いておく。いつか、誰かが見つけてくれるかもしれないから。

reply last_sorry -> goodbye
| もう、ここには書かないことにする。
| 最後に、ひとつだけ書いた。「ごめんなさい。楽しかったです」。

reply last_rage -> goodbye
| 言い返したら、それも、スクショされるんだよね。
| もう、ここには書かない。今日の日付のまま、置いていく。

# Her groups are posted only if she flames: the crowd finds the frozen account, the
# coldest goodbye leaving it to the harshest of them.
choices goodbye
- end special=crowd_0602
  > 大丈夫。その先も、ちゃんと続いてるよ
- end special=crowd_0602
  > 空の絵、いつか見せてね
- end special=crowd_cold
  > ……じゃあね

# ---- Special tmeets --------------------------------------------------------------------

special quoted
- mob=nanashi rt=340 fav=210 detail=roof_thread | この制服、あそこの高校じゃない？屋上って立入禁止でしょ
- mob=nani | なにがあったの？屋上？

# Answering back's own event: her school's name goes round.
special school_post
- mob=tokutei | 屋上の子の学校、校章でわかった。あそこの女子高
- mob=student | 高校生の屋上写真で、なんで学校名まで出てるの

# Posted if she flames: the crowd finds the frozen account.
special crowd_0602
- mob=rom | 日付がずっと06/02のアカウントがある。最後の投稿は、屋上の空
- mob=tokutei | この06/02のアカウント、どこかで見たIDだと思ったら
- mob=aori | 昔燃えた屋上の子、まだアカウント残ってて草

special crowd_cold
- mob=tokutei | 日付がずっと06/02のアカウント、どこかで見たIDだと思ったら
- mob=aori | 昔燃えた屋上の子、まだアカウント残ってて草
- mob=matome | 【発掘】昔燃えた「屋上の子」のアカウント、まだ残ってた　最後の投稿は06/02

# ---- Threads --------------------------------------------------------------------------

thread roof_thread
- mob=tokutei | 肩の校章、拡大したら読める
- mob=mama | 屋上は危ないです。学校に連絡しました
- mob=student | 高校生の屋上写真で、なんでこんなに伸びてるの
- | ごめんなさい。消します
- mob=rom | ……

# ---- After the true ending: the date never changes, but the morning does ----------------

end_tmeets
- | 日付は06/02のままだけど、今日は、ちゃんと朝が来た気がする。
- image=sky_0602.jpg | 屋上には、もう行かない。空は、窓からでも見える。
- | [NAME]へ。その先も、ちゃんと続いてるんだね。よかった。
- | ミサキ、元気かな。元気だといいな。

# Follower 7's flaming posts its ending choice's special group, not these reactions.
