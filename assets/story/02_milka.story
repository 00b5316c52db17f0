# Follower 2 — ミルカ, nineteen, streams songs and chat after her convenience-store shifts
# and counts every follower on the way to a thousand. Sweet, quick, sometimes bitter.
# Incident if she flames: in her 24-hour stream she turns a small stumble into a "sprain"
# and keeps the bandage on for the numbers; a backstage clip shows her laughing; the fans
# turn. Clear: she owns up and decides to sing for the few who stay.
# Her set "numbers" releases follower 3 (係長 lurks in her replies at night).

follower 2
name | ミルカ☆配信中
id | milka_live
gauge 35
profile
| 歌とおしゃべりの配信をしてる、ミルカです♡
| 夜はコンビニ、そのあと配信。
| 目標：フォロワー1000人！（いま412人）
| 推してくれたら、いちばん大きい声で歌うね。
home_profile | 歌とおしゃべりの配信者♡ 毎晩23時から。目標フォロワー1000人！ 推してくれる人、大募集中☆
normal_end
| その夜の配信の同時視聴は、三人だった。
|
| 「足、もう痛くないです。ほんとは、最初からそんなに痛くなかった。
| 数字が増えるのがうれしくて、やめられなくなりました。ごめんなさい」
|
| そう言って頭を下げたあと、ミルカは一曲だけ歌った。
| 三人のうちのひとりは、ずっと推してくれていたタケさんだった。
|
| 「[NAME]、見てた？
| 三人のために歌うの、千人の前で泣くより、ずっと声が出たよ」

first_tmeet image=milka_stream.jpg rt=4 fav=27
| 今夜も23時から配信するよっ！
| 初見さん大歓迎♡ フォロワー1000人まで、あと588人！
| 一緒に数えてくれる人、募集中☆

# ---- Ordinary tmeets -------------------------------------------------------------------
# Group 0: the climb; every follower counts.
tmeets 0
- fav=19 | 今日のシフト、レジで寝そうになった。夜の配信のために、昼はがまん。
- rt=2 fav=33 | フォロワー413人になった！！一人増えるたびに、ちゃんと名前見てるよ♡
- fav=8 | 歌の練習、お隣さんに壁ドンされた。ドラマのほうじゃなくて。
- | 同接（同時視聴）5人。でも5人とも、最後までいてくれた。ありがと〜
- fav=21 | いつか大きい箱で歌いたい。いまはワンルームの、押し入れの前。

# Group 1: the big project and what it does to her.
tmeets 1
- rt=3 fav=24 | のど飴、箱で買った。レジのおばちゃんに「風邪？」って聞かれた。風邪じゃないです。
- fav=15 | 通知、こわくて開けない夜と、開けたくてたまらない夜がある。
- | コメントが速すぎて、全部読めない。読めないのに、うれしい。
- fav=5 | 配信を切ったあとの部屋、静かすぎて、ちょっと苦手。
- | お母さんから「ちゃんと寝てる？」ってメッセージ。寝てます。たぶん。三時間くらい。

# ---- The conversation -----------------------------------------------------------------

opening -> hello
| フォローありがと〜♡ 配信者のミルカです！
| ひなたさんのところで[NAME]のリプ見て、気になってフォローしちゃった。
| よかったら、お話ししよ☆

choices hello
- cool -> hello_song
  > 配信見たよ。歌、うまいね
  | 配信、ちょっとだけ見たよ。歌、うまいね。
- warm -> hello_count
  > いま、フォロワー何人？
- hot -> hello_many
  > 配信者って、何人目のフォローだろ（笑）

reply hello_song -> count
| えっ、見てくれたの！？うれしすぎる……
| 昨日の、音程ちょっと外したとこ、聞かなかったことにして♡
| いまフォロワー412人。目標は1000人なんだ！

reply hello_count -> count
| いまね、412人！目標は1000人。
| お誕生日までに届きたいんだ。来月なの。

reply hello_many -> count
| あはは、配信者いっぱいいるもんね。
| でも、そのなかでミルカを見つけてくれたなら、それはもう運命だよっ。
| いまフォロワー412人。目標は1000人！

choices count
- cool -> count_slow
  > 412人って、すごいことだよ
- warm -> count_help
  > あと588人？今月中にいけるって
  | あと588人でしょ？今月中にいけるって。もっと攻めなよ。
- hot -> count_buy
  > 買えば？フォロワー売ってるらしいよ
  | フォロワー、買えば？広告でよく見るじゃん、1000人からお届けとか。

reply count_slow -> numbers
| そうかな……。412人、ひとりずつ増えたんだよね。
| 最初の一人は、お母さんだったんだ（笑）

reply count_help -> numbers
| 今月中……！？お誕生日より前に？
| いけたら、すごいよね。……なんか、急に燃えてきた（笑）

reply count_buy -> numbers
| 買う……考えたこと、ないって言ったらうそになる。
| でも、買った1000人は、ミルカの歌、聞いてくれないでしょ。たぶん。

# The release chain: a reply from this set brings 係長, who reads her replies at night.
choices numbers release
- cool -> numbers_people
  > 数字より、見てくれてる人を見て
- warm -> numbers_matter
  > 数字も大事だよね、正直
- hot -> numbers_all
  > 数字がない配信者は、いないのと同じ
  | 数字がない配信者って、いないのと同じだよ。厳しいけど。

reply numbers_people -> konbini
| ……うん。見てくれてる人、ね。
| 毎晩来てくれるタケさんって人がいて、いつも最初にコメントくれるの。
| あ、深夜にいつもいいねくれる「係長」って人もいる。誰なんだろ（笑）
| さて、これからコンビニのバイト。夜は配信。

reply numbers_matter -> konbini
| だよね！数字がないと、誰にも見つけてもらえないもん。
| 深夜にいつもいいねくれる「係長」って人、あの人も数字の一人なのかな。
| さて、これからコンビニのバイト。夜は配信。

reply numbers_all -> konbini
| ……いないのと同じ、か。
| 同接5人の夜とか、ほんとに自分がいないみたいな気持ちになる。
| 深夜にいいねくれる「係長」って人だけが、いる証拠みたい。
| ……これからコンビニのバイト。夜は、また配信。

choices konbini
- cool -> konbini_tired
  > バイトと配信、両方えらいよ
- warm -> konbini_story
  > バイト先って、どこのコンビニ？
- hot -> konbini_quit
  > バイトやめて配信一本にしたら？
  | バイトなんかやめて、配信一本にしなよ。本気ならそれくらいしないと。

reply konbini_tired -> hater
| えへへ、ありがと。レジで寝そうになるけどね。
| 今日、常連のおじいちゃんに「歌の人？」って言われた！バレてた！
| ……でもね、昨日の配信に「下手。やめれば」ってコメントが来てて。それだけ、ずっと残ってる。

reply konbini_story -> hater
| それは、ひみつ（笑）駅の近く、とだけ言っとく。
| 今日、常連のおじいちゃんに「歌の人？」って言われたの。配信、見てくれてたんだって。
| ……でもね、昨日の配信に「下手。やめれば」ってコメントも来てて。

reply konbini_quit -> hater
| 一本……できたらいいけど、家賃がね（笑）
| でも、本気じゃないって思われるのは、くやしいな。
| 昨日も、配信に「下手。やめれば」ってコメントが来たし。

choices hater
- cool -> hater_hold
  > ひどいコメントは、見なくていいよ
- warm -> hater_reply
  > 言い返しちゃえば？
- hot -> hater_right
  > でも、一理あるかもね
  | でも、そのコメントも一理あるかもね。歌、まだまだだし。

reply hater_hold -> collab
| 見なくていい……うん。見ちゃうんだけどね、なぜか一番に。
| それとね、登録者十万人の配信者さんにコラボのお願いを送ったの。既読のまま、返事なし。

reply hater_reply -> collab
| 言い返したら、その人、もっと来そうでこわいな……。
| それにね、登録者十万人の人にコラボのお願い送ったら、既読スルーだった。今日は、だめな日。

reply hater_right -> collab
| ……そっか。「下手。やめれば」って、一理あるのかな。
| 登録者十万人の人に送ったコラボのお願いも、既読スルーだし。今日は歌う元気ないかも。

choices collab
- cool -> collab_own
  > 自分のペースでいいと思う
- warm -> collab_again
  > 返事来るまで、何回でも送りなよ
- hot -> collab_use
  > 大物の名前、勝手に出しちゃえ
  | 大物の名前、タグに勝手に入れちゃえ。それだけで検索に出るよ。

reply collab_own -> thumbnail
| 自分のペース、か。……ペース、遅すぎないかな。
| せめて、サムネ変えてみようかな。どんなのがクリックされるんだろう。

reply collab_again -> thumbnail
| 何回でも……。もう一回送ったら、嫌われちゃうかな。
| コラボがだめなら、自分でなんとかしなきゃ。まずサムネかな。どんなのがクリックされるんだろう。

reply collab_use -> thumbnail
| 勝手に……それ、あとで怒られない？
| 既読スルーされた人の名前だし、ちょっと、やり返したい気持ちもあるけど。
| ……それより、サムネかな。どんなのがクリックされるんだろう。

choices thumbnail
- cool -> thumb_smile
  > いつもの笑顔のサムネが、いちばんだよ
- warm -> thumb_cry
  > 泣き顔サムネ、クリックされるらしいよ
- hot -> thumb_warning
  > 「閲覧注意」って入れとけば一発だよ
  | サムネに「閲覧注意」って入れとけば一発だよ。中身はなんでもいいから。

reply thumb_smile -> buzz
| いつもの笑顔……。自分の顔、あんまり好きじゃないんだけどな（笑）
| でも、ありがと。一回でいいから、バズってみたい。どうしたらバズるんだろう。

reply thumb_cry -> buzz
| 泣き顔……。泣いてないのに？目薬さしたら、それっぽくなるかな。
| 一回でいいから、バズってみたいんだよね。どうしたらバズるんだろう。

reply thumb_warning -> buzz
| 閲覧注意……何も注意することないよ（笑）歌ってるだけだもん。
| でも、一回でいいから、バズってみたい。どうしたらバズるんだろう。

choices buzz
- cool -> buzz_keep
  > 続けるのが、いちばんの近道だよ
- warm -> buzz_happening
  > ハプニングって、バズるよね
- hot -> buzz_accident
  > 事故とか起きたら、一発だよ（笑）
  | 配信中に事故とか起きたら、一発で伸びるよ（笑）

reply buzz_keep -> plan
| 続ける……。うん、それしかないんだよね、たぶん。
| でね、お誕生日の前の日に、大きい企画をやろうと思ってるの。

reply buzz_happening -> plan
| わかる！ハプニングのあるライブって、切り抜きでめっちゃ回るもんね。
| 実はね、お誕生日の前の日に、大きい企画やろうと思ってて。

reply buzz_accident -> plan
| 事故……（笑）こわいこと言わないで。
| でも、わかるかも。大きい企画、考えてるの。お誕生日の前の日。

# The fork: an honest endurance stream, or one with a planned "surprise".
choices plan
- cool -> plan_honest
  > どんな企画でも、楽しくやってね
- warm -> plan_honest
  > 24時間配信とか、どう？
- hot -> plan_surprise
  > 途中で、なにか「起こそう」よ
  | 24時間配信の途中で、なにか「起こそう」よ。ハプニングは作るものだって。

reply plan_honest -> setlist
| 24時間、歌と雑談の耐久配信にする！
| 24時間あれば、誰か一人くらい、見つけてくれるよね。

reply plan_surprise -> script
| 起こす……。
| 友だちのユナが「台本あるハプニングなんて、みんなやってる」って言ってた。
| ちょっとだけ、考えてみようかな。

# -- the honest stream: five exchanges --

choices setlist
- cool -> setlist_fav
  > 好きな歌を、好きなだけ歌えば？
- warm -> setlist_req
  > 24時間、踊りっぱなしにしたら？
  | 24時間、ずっと踊りっぱなしにしたら？そのほうが、絶対見ごたえあるって。
- hot -> setlist_trend
  > 流行りの曲だけにしなよ、数字取れるし
  | 流行りの曲だけにしなよ。好きな歌とか、誰も聞かないって。

reply setlist_fav -> mom_call
| 好きな歌だけで24時間……最高かも！
| 最初の歌は、お母さんが車でいつも流してたやつにする。
| あ、そのお母さんからメッセージ。「24時間も起きてて大丈夫なの？」だって。

reply setlist_req -> mom_call
| 踊りっぱなし……！？体力もつかな（笑）でも、見ごたえはありそう。
| 最初の一曲だけは、自分で決めてるんだ。お母さんが車で流してたやつ。
| そのお母さんから、ちょうどメッセージ。「24時間も起きてて大丈夫なの？」って。

reply setlist_trend -> mom_call
| 流行りの曲……そうだよね、そのほうが見つけてもらえる。
| 好きな歌は、夜中の人が少ない時間に、こっそり歌おうかな。
| ……お母さんからメッセージ来た。「24時間も起きてて大丈夫なの？」って。

choices mom_call
- cool -> mom_kind
  > お母さんは、配信のこと知ってるの？
- warm -> mom_ad
  > お母さんにも宣伝してもらえば？
  | お母さんにも宣伝してもらえば？パート先とかで。一人でも数字は数字だよ。
- hot -> mom_nag
  > 親の言うことなんて、聞かなくていいよ

reply mom_kind -> practice
| 知ってるよ。最初のフォロワー、お母さんだもん。
| 見ててね、って言ったら、「夜は寝る」って（笑）お母さんらしい。

reply mom_ad -> practice
| 宣伝……（笑）お母さん、ほんとにパート先で言いふらしそう。
| でも、頼んだら「夜は寝る」って。お母さんらしい。

reply mom_nag -> practice
| 聞かなくていい……か。「体こわすよ」とも言われたけど。
| でも、最初のフォロワー、お母さんなんだよね。

choices practice
- cool -> practice_rest
  > 練習しすぎて、のど壊さないでね
- warm -> practice_dance
  > ダンスも入れたら見ごたえあるよ
- hot -> practice_risky
  > 危ないことした方が、見てもらえるよ
  | ちょっと危ないことした方が、見てもらえるって。高いとこで踊るとか。

reply practice_rest -> fans
| はーい、のど飴いっぱい買った！
| あとね、ダンスも一曲だけ入れるの。ワンルームだから、せまいけど。

reply practice_dance -> fans
| ダンス、一曲だけ入れるよ！ワンルームでくるくる回ると、棚に手が当たるけど（笑）

reply practice_risky -> fans
| 高いところは、こわいからやめとく……。
| でも、ダンスは入れる！せまい部屋で、思いっきり。

choices fans
- cool -> fans_take
  > 毎晩来てくれるタケさん、大事にね
- warm -> fans_take
  > 当日、告知いっぱいしよう
- hot -> fans_bait
  > 「泣きながら配信します」って予告しよ
  | 「最後は泣きながら配信します」って予告しよ。それだけで来る人いるよ。

reply fans_take -> eve_honest
| タケさんが「当日は有給とった」って！社会人がだよ！？
| 告知も出した。あとは、明日を待つだけ。

reply fans_bait -> eve_honest
| 泣く予告……それは、さすがに（笑）
| でも告知は出したよ。タケさん、有給とったんだって。あとは明日を待つだけ。

choices eve_honest
- cool -> eve_good
  > 楽しんでね。見てる人は、ちゃんといるよ
- warm -> eve_bet
  > 同接、何人いくか賭けよっか
- hot -> eve_numbers
  > 同接100人いかなかったら、失敗だね
  | 同接100人いかなかったら、正直失敗だね。

reply eve_good -> fell
| ありがと。明日はずっとカメラの前だから、スマホは机の下にしまっとくね♡
| ――――
| 終わった……！二十時間目にね、踊ってて転んじゃったの。
| そしたら、同接が十倍になった。心配のコメントが、止まらないの。

reply eve_bet -> fell
| 賭け……（笑）じゃあ、50人いったら[NAME]の勝ちね。
| ――――
| 終わったよ。……[NAME]の勝ち。二十時間目に踊ってて転んじゃって、そこから同接が十倍。
| 心配のコメントが、ずっと流れてる。

reply eve_numbers -> fell
| 100人……。そっか、失敗にならないように、がんばる。
| ――――
| 終わった。100人、こえたよ。二十時間目に、踊ってて転んじゃったの。そこから、十倍。
| 心配のコメントが、止まらない。

# -- the planned surprise: four exchanges --

choices script
- cool -> script_no
  > 台本のハプニングは、やめときなよ
- warm -> script_small
  > 小さいハプニングくらいなら、いいかも
- hot -> script_big
  > どうせなら、ケガしたフリとか
  | どうせなら、踊ってて転んで、ケガしたフリとかどう？一番心配されるやつ。

reply script_no -> friend
| ……だよね。うん、たぶん、そう。
| でもユナに「じゃあ一生400人だね」って言われて、ちょっと、くやしい。

reply script_small -> friend
| 小さいの……お菓子こぼすとか？それ、ハプニングっていうかな（笑）
| ユナは「転ぶくらいやらないと」って。

reply script_big -> friend
| 転んで、ケガしたフリ……。
| ユナも同じこと言ってた。「みんな心配してくれて、一気に来るよ」って。

choices friend
- cool -> friend_doubt
  > ユナちゃんの言うこと、全部は聞かなくていいよ
- warm -> friend_ok
  > 慣れてる子がついてるなら、いけるね
  | 慣れてる子がついてるなら、いけるよ。ばれないって。
- hot -> friend_ok
  > ユナちゃん、わかってるね
  | ユナちゃん、わかってるね。そういうのが勝つ世界だし。

reply friend_doubt -> rehearsal
| うん……。でも、ユナはもう五千人いるんだよね。
| 五千人の言うことって、正しい気がしちゃう。

reply friend_ok -> rehearsal
| ユナ、当日カメラの外で合図出してくれるって。
| 「そこで転んで」って。……練習、しとこうかな。

choices rehearsal
- cool -> rehearsal_stop
  > やっぱりやめて、普通に歌おう
- warm -> rehearsal_soft
  > 転び方、ちゃんと練習しときなよ
  | 転び方、練習しときなよ。本当にケガしたら元も子もないし。
- hot -> rehearsal_tears
  > 泣くところまでやれば、完璧
  | 転んだあと、泣くところまでやれば完璧だよ。

reply rehearsal_stop -> eve_plan
| ……そうだよね。台本は、いったん机にしまう。
| でも、ちょっとだけ、捨てられないでいる。

reply rehearsal_soft -> eve_plan
| クッション置いて、何回か転んでみた。お隣さんに、また壁ドンされた（笑）

reply rehearsal_tears -> eve_plan
| 泣く……。泣くの、得意なんだよね。
| 同接5人の夜に、いっぱい泣いたから。

choices eve_plan
- cool -> eve_plan_calm
  > 明日は、楽しんだもん勝ちだよ
- warm -> eve_plan_cue
  > 転ぶタイミング、まちがえないでね
- hot -> eve_plan_hot
  > 明日で人生変わるね、ミルカ
  | 明日で人生変わるね。バズったら、もう戻れないよ。

reply eve_plan_calm -> fell
| うん。楽しむ。……台本は、机の奥にしまったまま。
| ――――
| 終わった。二十時間目にね、踊ってて、ほんとに転んじゃったの。合図の前に。
| 同接が、十倍になった。心配のコメントが止まらない。

reply eve_plan_cue -> fell
| ……うん。ユナの合図で、二十時間目くらい。
| ――――
| 終わった。合図で、転んだよ。同接、十倍。
| 「大丈夫？」のコメントが、ずっと流れてた。

reply eve_plan_hot -> fell
| 戻れない……。戻りたくない、よね。412人の毎日には。
| ――――
| 終わった。二十時間目に転んで、同接が十倍。
| もう、412人の毎日には戻らない。たぶん。

# -- after the stream --

choices fell
- cool -> fell_worry
  > 大丈夫？足、痛むの？
- warm -> fell_wow
  > 同接10倍って、すごいね
- hot -> fell_more
  > 転んで正解だったじゃん
  | 転んで正解だったじゃん。数字は正直だね。

reply fell_worry -> doctor special=sprain
| 足は……うん。大丈夫、だと思う。
| でも、「大丈夫」って言ったら、みんないなくなっちゃう気がして。

reply fell_wow -> doctor special=sprain
| そうなの、十倍！こんなの、はじめて。
| 「大丈夫？」ってコメントが、ずっと流れてて。……ちょっと、泣いちゃった。

reply fell_more -> doctor special=sprain
| 正解……。数字は、正直だね。
| みんな「大丈夫？」って。大丈夫って言ったら、減っちゃう気がして、言えなかった。

choices doctor
- cool -> doctor_go
  > 病院で、ちゃんと診てもらおう
- warm -> doctor_paper
  > 診断書、載せたらもっと心配されるよ
- hot -> doctor_bigger
  > 包帯、もっと大きく巻いとけば？

reply doctor_go -> acting
| 行ってきた。軽いねんざだって。湿布もらって、終わり。
| もう、ほとんど痛くないの。

reply doctor_paper -> acting
| 診断書……「軽いねんざ」って書いてあるよ。載せたら、逆にばれちゃう。
| もう、ほとんど痛くないんだ。

reply doctor_bigger -> acting
| 大きく……。病院では、湿布だけでいいって言われたのに。
| もう、ほとんど痛くないんだよ。

choices acting
- cool -> acting_truth
  > 正直に「もう痛くない」って言おう
  | 痛くないなら、正直に「もう痛くないよ」って言おう。
- warm -> acting_wait
  > 心配されてるうちが、花だよ
- hot -> acting_bandage
  > 包帯巻いて、次の配信もやろう
  | 包帯巻いて、次の配信もやろう。心配してくれる人、もっと増えるよ。

reply acting_truth -> clip
| ……ほんとはね、そんなに痛くないの。ちょっとひねっただけ。
| 言おうとしたら、切り抜きが回ってた。配信を切ったと思ったとき、わたし、笑ってたの。
| 「めっちゃ伸びてる、このままでいっか」って。マイク、切れてなかった。

reply acting_wait -> clip
| 花……。今日も心配のコメントが来てる。足は、もうほとんど痛くないのに。
| ……待って。切り抜きが回ってる。配信を切ったと思ったとき、わたし笑ってて、
| 「めっちゃ伸びてる、このままでいっか」って。マイク、切れてなかった。

reply acting_bandage -> clip special=bandage
| 包帯、巻いて配信した。同接、また増えた。足はもう痛くないのに。
| ……そしたら、切り抜きが出回りはじめた。配信を切ったと思ったわたしの声。
| 「めっちゃ伸びてる、このままでいっか」って。

choices clip
- cool -> clip_sorry
  > 謝るなら、早いほうがいいよ
- warm -> clip_deny
  > 切り抜きなんて、誰も信じないよ
- block -> blocked_fake
  > 自演乙。最初からそういう人だと思ってた
  | 自演乙（笑）最初からそういう人だと思ってたわ。

reply clip_sorry -> take special=clip
| 早いほう……うん。もう、遅いかもしれないけど。
| タケさんからも、長いメッセージが来てる。まだ、開けられない。

reply clip_deny -> take special=clip
| 誰も信じない……かな。もう、まとめまでできてるよ。
| タケさんからも、メッセージが来てる。こわくて、開けられない。

reply blocked_fake
| ……そっか。[NAME]も、そう思うんだ。
| もういい。ブロックするね。ばいばい。

# The late fork: telling タケ the truth keeps it among the three of them; using him
# spreads it (he is dragged in, the clip is remixed, the shop where she works is found).
choices take
- cool -> take_honest
  > タケさんには、本当のこと話そう
- warm -> take_use
  > タケさんに、かばう投稿してもらいなよ
  | タケさんに、かばう投稿してもらいなよ。古参が言えば、流れ変わるって。
- hot -> take_fight
  > タケさんに、アンチと戦ってもらおう
  | タケさんに、アンチと戦ってもらいなよ。古参が殴り返せば、流れ変わるって。

reply take_honest -> stream_sorry
| タケさんのメッセージ、開けた。「足、本当に大丈夫？それだけ知りたい」って。
| 一番最初に、それなんだよ。……泣いた。

reply take_use -> take_hit special=take_post
| タケさんに頼んだら、「ミルカのことは信じてる」って投稿してくれた。
| そしたら、タケさんまで叩かれはじめちゃった。

reply take_fight -> take_hit special=take_post
| タケさん、アンチの人たちに一人ずつ返信してる。
| ……タケさんの会社まで、探されはじめてる。

# -- the spreading branch: three exchanges --

choices take_hit
- cool -> hit_stop
  > タケさんに、もうやめてって言おう
- warm -> hit_watch
  > タケさん、どこまで戦えるかな
- hot -> hit_more
  > タケさんの熱さ、配信でネタにしよ
  | タケさんの熱さ、配信でネタにしちゃおう。「最強の古参」って。

reply hit_stop -> remix
| 言った。「もういいよ、ありがとう」って。タケさんからは「わかった」だけ。
| その間に、切り抜きの新しいのが出てた。転ぶところだけ、変な効果音つきで。

reply hit_watch -> remix
| どこまで……。タケさん、会社のアカウントまで見つけられちゃった。
| その間に、切り抜きの新しいのが出てた。転ぶところだけ、変な効果音つきで。

reply hit_more -> remix
| ネタ……にはできないよ。タケさん、会社まで探されてるのに。
| しかも、切り抜きの新しいのが出てた。転ぶところだけ、音楽つきのリミックス。

choices remix
- cool -> remix_off
  > 見なくていい。通知、切ろう
- warm -> remix_count
  > それ、何回再生されてる？
- hot -> remix_ride
  > いっそ、そのリミックスで踊ろうよ
  | いっそ、そのリミックスで踊っちゃおう。ネタにしたもん勝ちだよ。

reply remix_off -> found
| 通知、切った。静か。……静かすぎて、逆にこわい。
| コンビニの店長から電話が来た。「お店の前に、知らない人が来てる」って。

reply remix_count -> found
| 八十万回。ミルカの配信、全部足しても、そんなにいかない。
| ……コンビニの店長から電話。「お店の前に、知らない人が来てる」って。

reply remix_ride -> found
| 踊れないよ。足、痛いことになってるんだから。
| そのとき、コンビニの店長から電話が来た。「お店の前に、知らない人が来てる」って。

choices found
- cool -> found_rest
  > バイト、しばらく休ませてもらおう
- warm -> found_who
  > 誰がバラしたんだろうね、場所
- hot -> found_go
  > 店に来た人と、写真撮ってあげなよ
  | 店に来た人と、写真撮ってあげなよ。ファンサだと思えば。

reply found_rest -> last_stream
| 店長、「しばらく休んでいい」って。怒ってなかった。……それが、いちばんこたえた。
| 今夜、もう一回だけ、配信してみる。最後になってもいいから。

reply found_who -> last_stream
| わかんない。駅の近くって、わたしが言ったのかも。
| 店長は「しばらく休んでいい」って。今夜、もう一回だけ、配信する。

reply found_go -> last_stream
| 写真……撮られたよ、勝手に。レジの中まで。
| 店長に「しばらく休んで」って言われた。今夜、もう一回だけ配信する。最後になるかもしれない。

# -- the quiet branch: three exchanges --

choices stream_sorry
- cool -> sorry_do
  > 謝罪配信、ミルカの言葉でやろう
- warm -> sorry_text
  > 文章で出したほうが、安全じゃない？
- hot -> sorry_tears
  > 泣きながらやれば、許されるよ
  | 泣きながらやれば、たぶん許されるよ。得意なんでしょ？

reply sorry_do -> mom_again
| 自分の言葉で、か。台本なしで、しゃべれるかな。
| ……台本なしで転ぶのは、できなかったくせにね。

reply sorry_text -> mom_again
| 文章なら、言葉を選べるもんね。
| 書いては消して、もう三時間たっちゃった。

reply sorry_tears -> mom_again
| ……泣くの、得意だよ。でも、それやったら、また同じだよね。

choices mom_again
- cool -> mom_again_talk
  > お母さんに、電話してみたら？
- warm -> mom_again_hide
  > お母さんの職場にも、回ってるかもね
- hot -> mom_again_hide
  > 親にはバレないようにしなよ

reply mom_again_talk -> quit
| お母さんから電話が来た。「足は？」って。ほんとのこと、言った。
| 怒られなかった。「ごはん、食べてる？」って。それだけ。
| ……配信、もうやめようかな。

reply mom_again_hide -> quit
| もう、バレてた。お母さん、切り抜きを職場の人に見せられたって。
| 「足は、大丈夫なの？」って。それしか言わなかった。
| ……配信、もうやめたほうがいいのかな。

choices quit
- cool -> quit_stay
  > やめなくていい。やり方を変えよう
- warm -> quit_break
  > 引退配信したら、いちばん人来るよ
- hot -> quit_now
  > もう、やめたほうがいいかもね
  | 正直、もうやめたほうがいいかもね。この件、一生ついてくるよ。

reply quit_stay -> last_stream
| やり方を変える……。数字じゃなくて、歌のやり方に。
| 今夜、もう一回だけ、配信してみようと思う。

reply quit_break -> last_stream
| 引退配信……。最後がいちばん数字取れるって、なんか、かなしいね。
| 引退かどうかは、まだ決めない。でも、今夜だけ、もう一回配信してみる。

reply quit_now -> last_stream
| 一生……か。そうかもしれない。
| 最後になってもいいから、今夜、もう一回だけ配信する。

choices last_stream
- cool -> last_sing
  > 見に行く。一曲でいいから、歌って
- warm -> last_numbers
  > 謝ったあとって、逆に伸びるらしいよ
- hot -> last_numbers
  > 何人来るか、楽しみだね（笑）

reply last_sing -> before_live
| 最初の一曲にしようと思ってた、お母さんの車の歌。何人いても、いなくても、歌うね。
| ……配信まで、あと十分。手が、ふるえてる。

reply last_numbers -> before_live
| 何人来るかな。……もう、数えないようにする。
| 配信まで、あと十分。手が、ふるえてる。

choices before_live
- cool -> live_breathe
  > 深呼吸。一曲目のことだけ考えよう
- warm -> live_waiting
  > いま、待機してる人って何人？
- hot -> live_fire
  > 炎上中の配信って、いちばん伸びるよ
  | 炎上中の配信って、いちばん伸びるんだよ。今夜が勝負だね。

reply live_breathe -> goodbye
| 吸って、吐いて。……一曲目の、最初の音だけ、思い出した。
| [NAME]、今日までありがとう。行ってくるね。

reply live_waiting -> goodbye
| 見てない。待機の数、見ないで始めるって決めたの。
| [NAME]、今日までありがとう。行ってくる。

reply live_fire -> goodbye
| 勝負……。もう、勝ち負けじゃなくて、歌いたいだけ。
| [NAME]、今日までありがとう。行ってくる。

# The goodbye colours what she posts after the night's stream when the conversation clears.
choices goodbye
- end special=clear_three
  > 三人でも、ちゃんと聞いてる人はいるよ
- end special=clear_song
  > ミルカの歌、好きだよ
- end special=clear_alone
  > ふーん。まあ、がんばれば

# ---- Special tmeets --------------------------------------------------------------------

special sprain
- image=milka_stream.jpg rt=880 fav=2400 | 昨日の24時間配信、見てくれたみんな、ありがとう……。転んじゃって心配かけてごめんね。足、ちょっと痛いけど、がんばる。
- mob=newsbot | 【速報】配信者が24時間配信中に転倒、同時視聴が急増（自動投稿）

special bandage
- image=milka_bandage.jpg rt=610 fav=1900 detail=bandage_thread | 包帯、巻いてきた。今夜も配信するよ。心配してくれるみんながいるから、がんばれる♡

special clip
- mob=kirinuki rt=3400 fav=5200 detail=clip_thread | 【切り抜き】「ねんざ」した配信者、配信を切ったと思った直後に「めっちゃ伸びてる、このままでいっか」
- mob=nani | なにがあったの？足？

special take_post
- mob=take rt=640 fav=900 | ミルカのことは信じてる。足のことも、本当だと思ってる。叩くなら俺を叩け
- mob=aori | 古参の人、会社のアカウントまで特定されてて草

special clear_three
- fav=12 | 昨日の配信、同接三人。三人のために、いちばん大きい声で歌いました。足は、もう痛くないです。
- mob=take | 昨日のミルカの歌、いままでで一番よかった。ずっと推してます

special clear_song
- fav=16 | 「ミルカの歌、好きだよ」って言ってくれた人がいた。数字じゃない言葉を、ひさしぶりにもらった。今夜も歌います。
- mob=take | 昨日のミルカの歌、いままでで一番よかった。ずっと推してます

special clear_alone
- fav=2 | 昨日の配信、同接三人。歌いました。

# Posted when she appears.
special hello release
- rt=2 fav=22 | 新しいフォロワーさん、いらっしゃい〜♡ 今夜も23時から配信！目指せ1000人☆
- mob=newsbot | 【速報】新しい配信者アカウントがフォロワーを伸ばしています（自動投稿）

# ---- Threads --------------------------------------------------------------------------

thread bandage_thread
- mob=take | 無理しないで。配信、休んでもずっと待ってるから
- mob=yaji_a | 包帯の巻き方、昨日と逆の足じゃない？
- mob=expert | 同情による視聴は長続きしません。経験上
- | 大丈夫だよ、ありがと〜♡

thread clip_thread
- mob=aori | 自演乙。包帯まで小道具でしたか
- mob=matome | まとめました。「足」の画像比較つき
- mob=take | ……ミルカ、本当なの？
- mob=mama | 心配した人の気持ちを、数字に変えたんですね
- mob=yaji_b | ここから謝罪配信で泣く流れまで見えた
- mob=nani | なにがあったの？（二回目）

# ---- After a clearing ------------------------------------------------------------------

end_tmeets
- fav=9 | 今日の同接、四人。一人増えた。名前、ちゃんと見てるよ。
- fav=14 | お母さんの車の歌、リクエストもらった。お母さんからだった。
- | フォロワー、数えるのやめた。かわりに、来てくれた人の名前を、ノートに書いてる。
- fav=7 | コンビニのおじいちゃんが「歌、よかった」って。レジで泣くのは二回目。

# ---- The crowd's pile-on when she flames -----------------------------------------------

reactions
- mob=kirinuki | 【再掲】「めっちゃ伸びてる、このままでいっか」完全版。前後三分つき
- mob=aori | ねんざ（演技）配信者、包帯（小道具）でおかわり配信してて草
- mob=matome | 【悲報】24時間配信の「転倒」、演出だった疑惑　ファン離れ止まらず
- mob=newsbot | 【速報】配信者の「転倒」動画、拡散数が急増（自動投稿）
- mob=mama | 本当にケガをして配信している人の信用まで、落とす行為だと思います
- mob=tokutei | 配信部屋の窓から見える看板、たぶんあの駅。まあ言わないけど
- mob=take | 推してた時間は、嘘じゃなかったと思いたい
- mob=nani | なにがあったの？ねんざ？
