# Follower 1 — ひなた, who opened the tiny café こもれび珈琲 behind the station a year ago.
# Cheerful, trusting, over-shares. The tutorial follower: her first sets are gentle.
# Incident if she flames: the anniversary party photo shows her regular ミナミ's face and
# card, and the "secret" syrup turns out to be grandma's ordinary honey-ginger; the
# crowd calls it fraud and a privacy breach. Clear: she learns to check before posting.
# Her set "regulars" releases follower 2 (ミルカ saw the exchange).

follower 1
name | ひなた＠こもれび珈琲
id | hinata_komorebi
gauge 25
profile
| 駅裏の小さなカフェ「こもれび珈琲」の店主。
| 開店してもうすぐ一年。
| ラテアートと、常連さんのことをつぶやきます。
| 好きなもの：雨の日の豆の香り、おばあちゃんの字。
home_profile | 駅裏のカフェ「こもれび珈琲」店主です☆ ラテアート練習中。常連さんと、今日のおすすめのこと。
normal_end
| ひなたは、その夜のうちに写真を差し替えた。
| ミナミさんの顔も、テーブルのカードも、もう写っていない。
|
| 「秘伝じゃなくて、おばあちゃんのノートのとおりに、
| 毎朝ていねいに煮ているだけのシロップです」
|
| そう書いた投稿には、派手な拡散もバズもなかった。
| でも翌朝、ミナミさんはいつもの席で、いつものラテを頼んだ。
|
| あの夜の、[NAME]さんとのやりとりを、ひなたはときどき思い出す。
|
| こもれび珈琲は、二年目も、駅裏で静かに開いている。

first_tmeet image=cafe_counter.jpg rt=3 fav=18
| 開店一周年まで、あと少し！
| 駅裏の小さなカフェ「こもれび珈琲」です☆
| 今日のおすすめは、はちみつ生姜ラテ。
| はじめましての方も、リプお待ちしてます♪

# ---- Ordinary tmeets, by conversation progress ---------------------------------------
# Group 0: an ordinary week before the anniversary.
tmeets 0
- image=latte_rabbit.jpg fav=24 | 今日のラテアートはうさぎ……のつもりが、常連のミナミさんに「ねこ？」って言われました。ねこです。今日からねこです。
- fav=12 | 雨の日は、豆を挽いたときの香りがいつもより濃い気がする。お客さんは少ないけど、わたしは雨の日のお店がいちばん好き。
- fav=9 | 田中のおじいちゃん、今日も「いつもの」。一年間、一度も違うの頼んだことないの、すごい。
- | 受験生のユウくんが、閉店まで勉強していった。がんばれ。おかわりは、サービス。
- fav=15 | 開店して一年。赤字の月のほうが多いけど、毎朝シャッターを開けるのが、まだ楽しい。

# Group 1: the anniversary is coming; she is getting carried away.
tmeets 1
- fav=31 | 一周年パーティーの準備中！ガーランド、手作りしてます。指が接着剤でべたべた。
- rt=5 fav=40 | 一周年記念メニュー、決めました。当日まで、ひみつです☆
- | 最近フォロワーさんが増えてて、通知が鳴るたびにびっくりしてる。みなさん、ありがとうございます！
- fav=8 | おばあちゃんのノートを久しぶりに開いた。字がやさしくて、ちょっと泣きそうになった。
- | パーティー、何人来てくれるかな。椅子、足りるかな。

# Group 2: after the party. Whatever happened, she is thinking before she posts.
tmeets 2
- | 写真を載せる前に、一回深呼吸することにした。
- fav=6 | お店を閉めたあと、ひとりでカウンターを拭いてた。いつもより、時間がかかった。
- | 「お客さんのことを書くのが好き」と「お客さんのことを書いていい」は、違うんだな。
- fav=11 | 今日も開店しました。いつもの席に、いつもの人がいるのって、当たり前じゃないんだね。
- | 通知、しばらく切ってます。お店のことは、お店で話そう。

# ---- The conversation ------------------------------------------------------------------

opening -> hello
| はじめまして、[NAME]さん！フォローありがとうございます☆
| 駅裏で小さなカフェをやってる、ひなたです。
| リプって、いつもドキドキしながら返してます。よかったら、お話ししましょう♪

choices hello
- cool -> hello_kind
  > はじめまして！お店の写真、すてきですね
  | はじめまして！お店の写真、すてきですね。木のカウンター、落ち着きそう。
- warm -> hello_money
  > カフェって、正直もうかるんですか？
- hot -> hello_cold
  > フォロー返しとかしない主義なんで
  | フォロー返しとかしない主義なんで。よろしく。

reply hello_kind -> latte image=latte_rabbit.jpg
| わあ、ありがとうございます！あのカウンター、父と二人で削ったんです。
| 褒められると、一日がんばれちゃう。今朝のラテアートも見てください、うさぎです！

reply hello_money -> latte image=latte_rabbit.jpg
| えっ、いきなりそこですか（笑）
| 正直にいうと、ぜんぜんです！でも、楽しいのでセーフです。
| もうからない代わりに、毎朝こういうのを描いてます。うさぎです！

reply hello_cold -> latte image=latte_rabbit.jpg
| あ、ぜんぜん大丈夫です！見てくれるだけで、じゅうぶん嬉しいので。
| ……ちょっとだけ、さみしいけど。よかったら、今朝のラテアートだけでも。うさぎです。

choices latte
- cool -> latte_cute
  > かわいい！ねこ？飲むのがもったいない
- warm -> latte_cat
  > うさぎ……？ねこに見える
  | うさぎ……？ごめん、ねこに見える（笑）
- hot -> latte_anyone
  > ねこ？それくらい、誰でも描けません？

reply latte_cute -> regulars
| でしょう！……って、自分で言っちゃった。うさぎなんですけどね（笑）
| 一年前は、ハートすら描けなかったんですよ。毎朝、練習用に一杯だけ描いてます。

reply latte_cat -> regulars
| やっぱり！？常連のミナミさんにも「ねこ？」って言われました。
| もうねこでいいです。今日からねこです。

reply latte_anyone -> regulars
| ……うさぎ、です。でも、そうかもしれないです。誰でも描けるかも。
| でも、毎朝一杯ずつ練習して、やっとここまで来たので。
| ちょっとだけ、褒めてもらえたら嬉しかったな。

# The release chain: a reply from this set brings ミルカ, who reads ひなた's replies.
choices regulars release
- cool -> regulars_warm
  > 常連さんがいるって、いいですね
- warm -> regulars_more
  > 常連さんの話、もっと聞きたい！
  | 常連さんの話、もっと聞きたい！どんな人が、何時ごろ来るの？
- hot -> regulars_expose
  > 常連さんの写真、載せたらウケそう
  | 常連さんの写真、載せたらウケそう。顔出しのほうが絶対伸びるって。

reply regulars_warm -> anniversary
| はい！毎朝来てくれるミナミさんとか、
| 一年間「いつもの」しか頼まない田中のおじいちゃんとか。
| あ、そういえば配信者のミルカちゃんって子が、うちの投稿にいいねくれてて。嬉しい！
| それでね、来週で開店一周年なんです。

reply regulars_more -> anniversary
| えへへ、いっぱいいますよ！
| 朝いちばんのミナミさんは、いつも窓ぎわ。受験生のユウくんは、閉店まで。
| 最近、配信者のミルカちゃんって子もリプくれるようになって、にぎやかです。
| 来週で、開店一周年なんですよ。

reply regulars_expose -> anniversary
| 顔出し……かあ。みんな、写真に撮られるの、平気かな。
| でも、伸びたら嬉しいのは本当です。ミルカちゃんって配信者の子も、
| 「顔出すと数字が違う」って言ってたし……。来週の開店一周年、どうしようかな。

choices anniversary
- cool -> anniv_quiet
  > 一周年、おめでとう！ささやかでも素敵
- warm -> anniv_party
  > どうせなら、パーティーしちゃえば？
- hot -> anniv_big
  > 一周年なんて、盛ってなんぼだよ
  | 一周年なんて、盛ってなんぼだよ。派手にやって、拡散してもらわなきゃ。

reply anniv_quiet -> syrup image=syrup_jar.jpg
| ありがとうございます！ほんとに、あっという間の一年でした。
| 常連さんだけ呼んで、小さなパーティーをしようかなって思ってます。
| 記念メニューは、おばあちゃんのノートのはちみつ生姜シロップ。見てください、これです！

reply anniv_party -> syrup image=syrup_jar.jpg
| パーティー、やりたい！常連さんを呼んで、記念メニューも出して……
| 考えるだけで、わくわくしてきました。
| 記念メニューは、おばあちゃんのノートのはちみつ生姜シロップで。これです、見てください！

reply anniv_big -> syrup image=syrup_jar.jpg
| 盛る……。たしかに、一年に一回だし。
| 思いきってパーティーして、記念メニューもどーんと出しちゃおうかな！
| 記念メニューは、これ。おばあちゃんのノートのはちみつ生姜シロップです。

choices syrup
- cool -> syrup_label
  > 手書きのラベル、かわいいね
- warm -> syrup_secret
  > 何が入ってるの？もしかして秘密？
- hot -> syrup_plain
  > それ、ただのはちみつ生姜でしょ

reply syrup_label -> recipe
| ラベルは、おばあちゃんの字をまねして書きました。えへへ。
| 告知、なんて書こうかな。

reply syrup_secret -> recipe
| 秘密……ってほどじゃないけど、配合はノートのとおりです。
| 告知、なんて書けば来てもらえるかな。

reply syrup_plain -> recipe
| ……そうです、はちみつ生姜です。でも、毎朝ちゃんと煮てるんですよ。
| 告知でどう書けば、目立つと思います？

choices recipe
- cool -> recipe_grandma
  > 「おばあちゃんのレシピ」で十分伝わるよ
  | 「おばあちゃんのレシピ」って書くだけで、十分あったかさが伝わると思う。
- warm -> recipe_secret
  > 「秘伝」って響き、いいね
- hot -> recipe_hype
  > 「門外不出の秘伝」って盛っちゃえ
  | 「門外不出の秘伝シロップ」って盛っちゃえ！限定って書けば、みんな食いつくよ。

reply recipe_grandma -> followers special=teaser_honest
| それ、いいかも。おばあちゃんのノートに書いてある、はちみつ生姜のシロップなんです。
| 特別なものは何も入ってないけど、毎朝ちゃんと煮てます。
| 告知、書いてみました！思ったより反応が来てて、びっくりしてます。

reply recipe_secret -> followers special=teaser
| ですよね！「秘伝」って書くと、なんだか特別な感じがして。
| ほんとは、おばあちゃんのノートのはちみつ生姜なんですけど……ひみつです（笑）
| 告知、出しちゃいました！……わ、通知が鳴りっぱなし。

reply recipe_hype -> followers special=teaser
| 門外不出……！ちょっと大げさかな？でも、言ってみたかったんです、そういうの。
| 「限定三十杯」って書いて、告知しちゃいました！もう、知らない人からもリプが来てます。

choices followers
- cool -> followers_calm
  > 数より、来てくれる人を大事にね
- warm -> followers_ride
  > すごい反応！この波に乗ろう
- hot -> followers_push
  > もっと煽ろう。「早い者勝ち」とか
  | もっと煽ろう。「早い者勝ち」「二度と出ない」とか書けば、もっと回るって。

reply followers_calm -> guests
| はい。通知がたくさん来て、ちょっと舞い上がってました。
| でも、知らない人からも「行きたい」って来てて。常連さんだけのつもりだったのに、どうしよう。

reply followers_ride -> guests
| こんなに拡散されたの、初めてです！知らない人からも「行きたい」って。
| なんだか、お店がお店じゃないみたい。常連さんだけのつもりだったけど、どうしよう。

reply followers_push -> guests
| 「二度と出ない」……。ちょっと嘘になっちゃうけど、
| みんなが楽しみにしてくれるなら、いいのかな。書き足しておきます！
| 知らない人からも「行きたい」って来てて。常連さんだけのつもりだったのに。

choices guests
- cool -> guests_regulars
  > 常連さんだけで、いいと思う
  | 最初に決めたとおり、常連さんだけでいいと思う。お店の広さもあるし。
- warm -> guests_open
  > 来たい人、みんな呼んじゃえば？
  | 来たい人、みんな呼んじゃえば？人が多いほうが、写真も映えるし。
- hot -> guests_influencer
  > 有名な人呼んで、拡散してもらおう
  | フォロワーの多い人を呼んで、拡散してもらおうよ。一周年なんだし。

reply guests_regulars -> photos
| ですよね。椅子、十二脚しかないし（笑）
| 常連さんに、一人ずつ声をかけます。当日は、写真もいっぱい撮りたいな。

reply guests_open -> photos
| みんな……！椅子、足りるかな。立ち飲みならぬ、立ちラテ？（笑）
| 「どなたでも」って、書き足しちゃいました。当日は、写真もいっぱい撮りたいな。

reply guests_influencer -> photos
| 有名な人……。フォロワー一万人の、カフェ巡りの人にDMしてみました。返事は、まだ。
| 当日は、写真もいっぱい撮りたいな。

# The fork: she asks her regulars before the party (careful), or plans to post them all.
choices photos
- cool -> photos_ask
  > 写真は、みんなに聞いてからがいいよ
  | パーティーの写真は、写る人みんなに聞いてからがいいと思う。
- warm -> photos_some
  > 撮るのが先。聞くのはあとでいいよ
  | 撮るのが先だよ。聞くのは、いい写真が撮れてからでいいって。
- hot -> photos_all
  > 全員の笑顔、載せちゃおう
  | 全員の笑顔、載せちゃおう。そのほうが「愛されてるお店」って感じが出るよ。

reply photos_ask -> ask_minami
| そっか、そうですよね。当たり前のことなのに、考えてなかった。
| 明日、常連さんに聞いてみます。

reply photos_some -> ask_minami
| 撮ってから、かあ。いい写真だったら、みんな「いいよ」って言ってくれそう。
| ……でも、撮ったあとに「だめ」って言われたら、どうしよう。「載せていい？」って、聞きにくくないですか？

reply photos_all -> plan_big
| 「愛されてるお店」……！それ、すごく嬉しい響きです。
| みんな、いつも笑ってくれるし、きっと大丈夫ですよね。

# -- careful branch: four exchanges --

choices ask_minami
- cool -> minami_shy
  > 聞きにくくても、聞くのが一番だよ
- warm -> minami_later
  > 当日の雰囲気で聞けばいいよ
- hot -> minami_skip
  > いちいち聞いてたら、盛り上がらないよ

reply minami_shy -> prep_careful
| 聞いてみました！ミナミさん、「写真はちょっと苦手で」って。
| 聞いてよかった。知らなかったです、一年も毎朝会ってたのに。

reply minami_later -> prep_careful
| 当日かあ。そうですね、そのほうが自然かも。
| ミナミさん、写真苦手そうだから、気をつけなきゃ。

reply minami_skip -> prep_careful
| うーん……そうかもしれないけど。
| ミナミさん、写真苦手そうなんですよね。いつも写りこまないように、すっと動くから。

choices prep_careful
- cool -> prep_menu
  > 記念メニュー、どんなの出すの？
- warm -> prep_help
  > 当日の写真、いっぱい上げてね
  | 当日の写真、いっぱい上げてね。常連さんの顔、みんな見てみたい！
- block -> blocked_rude
  > 正直、その店すぐつぶれそう
  | 正直、その店すぐつぶれそう（笑）一周年とか、はしゃいでる場合？

reply prep_menu -> eve_careful
| 記念メニューは、はちみつ生姜のシロップを使ったラテとスコーン！
| 前の日の夜から、シロップを大鍋で煮ます。お店じゅう、生姜の匂いになるんですよ。

reply prep_help -> eve_careful
| 顔、ですか……。いっぱい撮りたいけど、写っていいか聞いてからにしますね。
| 記念メニューのシロップは、前の日の夜から大鍋で煮るんです。お店じゅう、生姜の匂いになりますよ。

reply blocked_rude
| ……そういうこと、言う人なんですね。
| ごめんなさい。わたし、お店のことを笑われるのは、がまんできないです。

choices eve_careful
- cool -> eve_nervous
  > 緊張してる？
- warm -> eve_more
  > 記念メニュー、もっと派手にしちゃえば？
  | 記念メニュー、もっと派手にしちゃえば？せっかくの一周年なんだし。
- hot -> eve_hype
  > 当日は実況しようよ、絶対バズる
  | 当日は一時間ごとに実況しようよ。写真いっぱい上げれば、絶対バズる。

reply eve_nervous -> party_day
| 緊張してます！でも、わくわくのほうが大きいかな。
| 明日は忙しくて、たぶんずっとスマホ見られないです。終わったら報告しますね。

reply eve_more -> party_day
| 派手に……。シロップ、いつもの倍の量、煮ちゃおうかな（笑）
| 明日は鍋の前から動けないと思うので、スマホはしばらく見られないです。終わったら報告しますね。

reply eve_hype -> party_day
| 実況……できるかなあ。手がシロップでべたべたかも（笑）
| 明日はたぶん、ずっとスマホ見られないです。終わったら報告しますね！

# -- reckless branch: three exchanges --

choices plan_big
- cool -> plan_think
  > でも、一応聞いてからにしない？
- warm -> plan_menu
  > 記念メニューは「秘伝」推しでいこう
- hot -> plan_menu
  > 写真はテーブルごと撮ると映えるよ
  | 写真はテーブルごと撮ると映えるよ。飲みかけのカップとか、お財布とか、生活感が出るし。

reply plan_think -> eve_big
| うーん、聞いたほうがいいのかな……。
| でも、今さら「写真いい？」って聞くの、ちょっと照れくさいんですよね。当日でいいかな。

reply plan_menu -> eve_big
| 了解です！テーブルいっぱいに、ラテとスコーンと、みんなの笑顔。
| 想像しただけで、いい写真になりそう。

choices eve_big
- cool -> eve_big_calm
  > 楽しんでね。写真はあとで考えよう
- warm -> eve_big_hot
  > いちばん盛れた一枚、すぐ上げてね
- hot -> eve_big_hot
  > 終わったらすぐ上げてね。熱いうちに
  | 終わったらすぐ上げてね。熱いうちに出さないと、バズは逃げるから。

reply eve_big_calm -> party_day
| ありがとうございます！明日はたぶん、ずっとスマホ見られないです。
| 終わったら、いちばんに報告しますね。

reply eve_big_hot -> party_day
| すぐに、ですね！わかりました。いちばんいい一枚、選んでおきます。
| 明日はずっとバタバタだと思うので、終わったら、すぐに。

# -- the party --

choices party_day
- cool -> party_tired
  > おつかれさま！どうだった？
- warm -> party_tired
  > 写真は？早く見せて！
- hot -> party_numbers
  > で、何人来たの？数字は？
  | で、何人来たの？売上とか、数字で教えてよ。

reply party_tired -> the_photo image=party_photo.jpg
| ただいまです……！三十人以上来てくれました。シロップ、全部なくなりました！
| 一枚、すごくいい写真が撮れたんです。これ、載せようと思って。

reply party_numbers -> the_photo image=party_photo.jpg
| 数字……三十二人です！シロップは完売です。
| それより、一枚すごくいい写真が撮れたんです。これ、載せようと思って。

choices the_photo
- cool -> photo_stop
  > 待って、テーブルにカード写ってない？
  | ちょっと待って。手前のテーブル、カード写ってない？名前、読めちゃうかも。
- warm -> photo_raw
  > いい写真！ぼかすのはもったいない
  | いい写真！ぼかしたら、せっかくの笑顔がもったいないよ。
- hot -> photo_raw
  > 最高の一枚。そのまま載せよう
  | 最高の一枚じゃん。ぼかしたら台無しだよ、そのまま載せよう。

reply photo_stop -> critics special=photo_blurred
| ……ほんとだ。ミナミさんのカード。名前まで、はっきり。
| 全然気づかなかった。ぼかして、カードは切り取って載せました。
| 言ってもらえなかったら、そのまま出してました。
| ……あれ、知らない人からリプ。「秘伝って、ただのはちみつ生姜でしょ」って。

reply photo_raw -> critics special=photo_raw
| ですよね！みんなの笑顔、そのまま残したい。
| 写真が苦手なミナミさんだけ、顔にスタンプを貼りました。これなら大丈夫、ですよね。
| 載せちゃいました！もう、いいねが付きはじめてる……！
| ……あれ、知らない人からリプ。「秘伝って、ただのはちみつ生姜でしょ」「この客、サクラ？」って。

# The late fork: answering the critics with the truth keeps it quiet (she confesses, talks
# to ミナミ, writes an apology); shrugging them off spreads it (she argues back, the
# aggregator picks it up, strangers come to film the shop, ミナミ writes to her).
choices critics
- cool -> critics_truth
  > 気にしないで。本当のことを書けばいい
  | 気にしないで。言われて困ることがあるなら、本当のことを書けばいいと思う。
- warm -> critics_ignore
  > アンチでしょ、スルーでいいよ
- block -> blocked_fake
  > 店も客も、全部盛ってるんでしょ？
  | ていうか、店も客も全部盛ってるんでしょ？さっきの写真もサクラっぽいし（笑）

reply critics_truth -> confess
| 知らない人から、リプがいっぱい来てて。
| 「ただのはちみつ生姜で記念メニューとか」「写真の客、サクラでしょ」って。
| 本当のこと……。わたし、何を書けばいいんだろう。

reply critics_ignore -> counter
| スルー……できるかな。知らない人から、リプが止まらなくて。
| 「ただのはちみつ生姜」「サクラ乙」って。
| ……一個だけ、言い返したくなってます。「来てから言ってください」って。

reply blocked_fake
| サクラなんて、いません。みんな、本当に来てくれたんです。
| あなたとは、もうお話しできないです。さようなら。

choices confess
- cool -> confess_honest
  > おばあちゃんのレシピだって、そのまま書こう
  | それでいいんだよ。おばあちゃんのレシピで、毎朝煮てるって、そのまま書こう。
- warm -> confess_hide
  > わざわざ言わなくても、バレないよ
- hot -> confess_fight
  > 逆ギレしよう。「文句あるなら来るな」
  | 逆ギレでいいよ。「文句あるなら来るな」って書いちゃえ。

reply confess_honest -> minami_call
| おばあちゃんのノートのこと、ちゃんと書いてみます。
| 特別なものは何も入ってない、毎朝煮てるだけのシロップだって。
| 特別なお店に、見せたかったんです。たぶん、ずっと。

reply confess_hide -> minami_call
| バレない……かな。もう、半分バレてる気もするけど。
| 何も書かないでおきます。今は、それが精いっぱい。

reply confess_fight -> minami_call
| 「文句あるなら来るな」……。
| 書いちゃいました。手が、ちょっと震えてます。

choices minami_call
- cool -> minami_sorry
  > まず、ミナミさんに謝りに行こう
- warm -> minami_fine
  > ミナミさんも喜んでたって言えば？
  | ミナミさんも、パーティー楽しんでたって言えば大丈夫だよ。
- hot -> minami_blame
  > 写りこんだほうが悪いでしょ
  | 正直、自分から写りこんだほうが悪いでしょ。

reply minami_sorry -> apology
| ミナミさんから、メッセージが来ました。「写真のこと、ちょっとだけ話したい」って。
| 明日の朝、開店前に会ってきます。ちゃんと、謝ります。
| お店のアカウントに出すお詫びも、下書きしてみました。読んでもらえますか。

reply minami_fine -> apology
| ミナミさんから、「写真のこと、ちょっとだけ話したい」ってメッセージが。
| 喜んでた……のかな。わたし、ちゃんと見てなかったかもしれない。
| いちおう、お詫びの文を下書きしました。読んでもらえますか。

reply minami_blame -> apology
| ……ミナミさんは、写りこんだんじゃないです。わたしが撮ったんです。
| 「写真のこと、ちょっとだけ話したい」って、メッセージが来てます。
| お詫び、下書きだけはしました。読んで、正直に言ってください。

choices apology
- cool -> apology_good
  > その文、すごく誠実だと思う
  | 読んだよ。飾ってなくて、すごく誠実だと思う。
- warm -> apology_long
  > ちょっと謝りすぎじゃない？
- hot -> apology_never
  > 謝ったら負けだよ
  | 謝ったら負けだよ。認めたら、もっと叩かれる。

reply apology_good -> tomorrow
| ありがとうございます。何回も書き直しました。
| 上手な文じゃないけど、お店で話すみたいに書きました。

reply apology_long -> tomorrow
| 謝りすぎ……かな。何に謝ればいいのか、わからなくなってきて。
| 全部に謝っちゃいました。

reply apology_never -> tomorrow
| 負け……。勝ち負けなのかな、これ。
| 下書きのまま、消しました。何も出してないです。

# -- the spreading branch: four exchanges --

choices counter
- cool -> counter_hold
  > 言い返すのは、一晩寝てからにしよう
- warm -> counter_once
  > 一個だけなら、言い返してもいいって
- hot -> counter_all
  > 全員に言い返そう。黙ったら負け
  | 全員に言い返そう。黙ってたら、認めたことになるよ。

reply counter_hold -> matome
| ……一晩。そうですね、今の気持ちで書いたら、きっとひどい文になる。
| 寝る前に、知り合いから連絡が来ました。まとめサイトに、お店が載ってるって。

reply counter_once -> matome special=counter_post
| 一個だけ、書きました。「来てから言ってください」。
| ……その一個が、いちばん回ってます。知り合いから、まとめサイトに載ってるって連絡が。

reply counter_all -> matome special=counter_post
| 全部は無理だったけど、十個くらい返しました。返すたびに、知らない人が増えていく。
| 知り合いから、まとめサイトにお店が載ってるって連絡が来ました。

choices matome
- cool -> matome_forget
  > まとめなんて、すぐ忘れられるよ
- warm -> matome_ad
  > コメント欄、なんて書かれてるの？
- hot -> matome_more
  > どうせなら、もっと燃やして有名になろ
  | どうせなら、もっと燃やして有名になっちゃえば？炎上商法ってやつ。

reply matome_forget -> crowd
| すぐ忘れられる……ですよね。忘れられたいです、今は。
| ――――
| 今朝、お店の前に知らない人が三人。スマホを、こっちに向けてます。

reply matome_ad -> crowd
| ……見ちゃいました、コメント欄。
| お店の場所まで書いてあって、「明日行って確かめてくる」って人まで。
| ――――
| 本当に、来ました。今朝、お店の前に知らない人が三人。スマホを、こっちに向けてます。

reply matome_more -> crowd special=address
| 有名になりたかったわけじゃないんです。
| 毎朝来てくれる人が、毎朝来てくれたら、それでよかったのに。
| ――――
| 今朝、お店の前に知らない人が三人。住所、誰かが貼ったみたいです。

choices crowd
- cool -> crowd_close
  > 今日は、閉めてもいいと思う
- warm -> crowd_film
  > 撮られてるとこ、撮り返して上げちゃえ
- hot -> crowd_serve
  > 来た人に、秘伝シロップ売りつけよう
  | 来た人に、秘伝シロップ売りつけちゃえ。炎上商法だよ。

reply crowd_close -> minami_text
| ……臨時休業の紙を貼りました。手書きの字が、ちょっと震えてる。
| ミナミさんからメッセージが来ました。「お店、大丈夫？写真のことは、あとで話そう」。

reply crowd_film -> minami_text
| 撮り返すなんて、できないです。わたし、お客さんを撮って、こうなったのに。
| ミナミさんからメッセージが来てました。「写真のこと、あとで話そう」。

reply crowd_serve -> minami_text
| 売りつけ……。その人たち、飲まずに写真だけ撮って帰りました。
| ミナミさんからメッセージ。「写真のこと、あとで話そう」。

choices minami_text
- cool -> mtext_sorry
  > 会って、ちゃんと謝ろう
- warm -> mtext_ask
  > ミナミさん、もう来ないかもね
- hot -> mtext_ignore
  > 今は返さなくていいよ、面倒だし

reply mtext_sorry -> tomorrow
| はい。明日の朝、開店前に会ってもらえないか、返しました。
| 「いいよ」って、すぐに。

reply mtext_ask -> tomorrow
| 来ない……かもしれません。怒って、当たり前です。
| 「明日、会えますか」とだけ返しました。

reply mtext_ignore -> tomorrow
| ……返さないのは、もっとだめな気がして。
| 「ごめんなさい」とだけ、返しました。既読は、まだつかない。

# -- both branches end here --

choices tomorrow
- cool -> tomorrow_open
  > 明日も、お店開ける？
- warm -> tomorrow_close
  > 明日、野次馬が来たらどうする？
  | 明日、お店に野次馬が来たらどうするの？写真撮られちゃうかもよ。
- hot -> tomorrow_close
  > もう店、たたんだほうがいいかもね
  | 正直、もう店たたんだほうがいいかもね。この辺じゃ、ずっと言われるよ。

reply tomorrow_open -> notebook
| 開けます。シャッターを開けるのが、まだ楽しいうちは。ミナミさんにも、ちゃんと会って話します。
| 今夜は、おばあちゃんのノートをもう一回開いてみます。最後のページに、何か書いてあった気がして。

reply tomorrow_close -> notebook
| ……考えます。今日は、もう何も考えられないけど。
| シャッターを開けるのが怖いと思ったの、一年で初めてです。
| 今夜は、おばあちゃんのノートをもう一回開いてみます。最後のページに、何か書いてあった気がして。

choices notebook
- cool -> note_read
  > 読んだら、教えてね
- warm -> note_post
  > そのページ、写真で上げたら泣けるよ
  | そのページ、写真で上げたら絶対泣けるやつだよ。みんな味方になってくれるって。
- hot -> note_sell
  > ノートごと「秘伝」で売っちゃえば？

reply note_read -> goodbye
| 最後のページ、「おきゃくさんの顔を見て、いれること」って。
| ……今日は、ここまで。[NAME]さん、ありがとうございました。

reply note_post -> goodbye
| 上げません。これは、わたしとおばあちゃんのだから。
| 最後のページには、「おきゃくさんの顔を見て、いれること」って。……[NAME]さん、ここまで、ありがとうございました。

reply note_sell -> goodbye
| 売りません。最後のページには、「おきゃくさんの顔を見て、いれること」って書いてありました。
| ……[NAME]さん、ここまで話を聞いてくれて、ありがとうございました。

# The goodbye colours what she posts the next morning when the conversation clears.
choices goodbye
- end special=clear_morning
  > また、お店の話を聞かせてね
- end special=clear_visit
  > いつか、こもれび珈琲に行くね
- end special=clear_alone
  > まあ、せいぜいがんばって

# ---- Special tmeets --------------------------------------------------------------------

special teaser_honest
- image=syrup_jar.jpg rt=8 fav=52 | 一周年パーティー、やります！記念メニューは、おばあちゃんのノートのとおりに煮る「はちみつ生姜シロップ」のラテ。特別なものは入ってないけど、毎朝ていねいに作ってます☆

special teaser
- image=syrup_jar.jpg rt=340 fav=1210 detail=teaser_thread | 【一周年記念】こもれび珈琲の秘伝シロップ、当日限定で解禁します！門外不出のレシピ、この日だけ☆ 限定三十杯、早い者勝ちです！
- mob=matome | 【話題】駅裏カフェの「門外不出の秘伝シロップ」が一日限定で解禁へ　期待の声

special photo_blurred
- image=party_blur.jpg rt=12 fav=96 | 一周年パーティー、来てくださったみなさん、本当にありがとうございました！写真は、お顔をぼかして、テーブルの上のものは切り取りました。二年目も、よろしくお願いします。

special photo_raw
- image=party_photo.jpg rt=520 fav=1840 detail=photo_thread | 一周年パーティー、ありがとうございました！みんなの笑顔、全部のせちゃいます☆ こもれび珈琲は、こんなに愛されてます！
- mob=tokutei | 手前のテーブル、カード写ってる。名義まで読める

# A provoking reply's own event: the crowd posts where the café is.
special address
- mob=tokutei | 例のカフェ、駅裏のここ。営業時間も貼っとく。明日、確かめに行く人いる？
- mob=yaji_a | 行ってきた。シャッター半分閉まってた

special counter_post
- rt=880 fav=150 | 来てから言ってください。うちのシロップは、毎朝ちゃんと煮てます。
- mob=matome | 【悲報】カフェ店主、批判に「来てから言ってください」と応戦　火に油

special clear_morning
- fav=38 | 今日も開店しました。いつもの席に、いつもの人。いつものラテは、ねこの顔。
- mob=minami | こもれび珈琲、今朝も窓ぎわの席で。ここのはちみつ生姜、秘伝じゃないけど世界一です

special clear_visit
- fav=21 | 「いつか行くね」って言ってくれた人がいる。遠くの、まだ会ったことのない人。いつの日か、その人の分のラテも描けますように。
- mob=minami | こもれび珈琲、今朝も窓ぎわの席で。ここのはちみつ生姜、秘伝じゃないけど世界一です

special clear_alone
- fav=3 | 今日も開店しました。

# Posted when she appears: her hello, and the crowd noticing her.
special welcome release
- fav=14 | 新しくフォローしてくれた方、ありがとうございます！こもれび珈琲は、駅裏の小さなカフェです。はちみつ生姜ラテ、飲みに来てね☆
- mob=student | 駅裏のカフェの人、リプ全部に返してて偉い。俺はレポートの返信すらできてない

# ---- Threads under special tmeets -------------------------------------------------------

thread teaser_thread
- mob=yaji_a | 門外不出（笑）どこで修行したの？
- | 修行はしてないです、おばあちゃんのノートです！
- mob=expert | 「秘伝」と書くなら、何が秘伝なのか説明すべきでしょうね。景品表示の観点からも
- mob=nani | なにがあったの？シロップ？
- mob=minami | 当日、楽しみにしてます。いつもの席、空けといてね

thread photo_thread
- mob=tokutei | 手前のテーブル、カード写ってる。名義まで読める
- mob=yaji_b | 顔も全員そのまま？許可とってんの？
- mob=matome | これは……保存しました
- mob=mama | お客さんの顔を勝手に載せるのは、ちょっと……
- mob=aori | 秘伝シロップ、どう見てもはちみつ生姜で草
- | 待ってください、いま消します、ごめんなさい
- mob=minami | ……これ、わたしのカードだ

# ---- After a clearing ------------------------------------------------------------------

end_tmeets
- fav=20 | 写真を載せる前に、写っている人に聞く。それだけのことを、一年目に教えてもらいました。
- image=latte_rabbit.jpg fav=33 | 今日のラテアートは、ねこです。最初からねこです。
- fav=17 | 田中のおじいちゃんが、初めて「いつもの」以外を頼んだ。はちみつ生姜ラテ。「うまいな」って。
- | 開店二年目。赤字の月はまだ多いけど、シャッターを開けるのは、やっぱり楽しい。

# ---- The crowd's pile-on when she flames -----------------------------------------------

reactions
- mob=matome | 【炎上】駅裏カフェの一周年パーティー写真に常連客のカード　記念シロップの"正体"も話題に
- mob=tokutei | カードの名義、拡大したら読めた。店主がぼかした版じゃなくて、お客さんが上げてた別アングルのほう
- mob=yaji_b | 店主のリプ、全部スクショされてまとめに貼られてる。消しても無駄
- mob=aori | 一周年記念シロップの正体、ただのはちみつ生姜で草。スーパーで売ってる
- mob=mama | 個人情報の扱いが軽すぎる。飲食店を経営する資格がないと思います
- mob=expert | これは二つの問題が重なった典型例です。①プライバシー②優良誤認。順に解説します（長文）
- mob=nani | なにがあったの？カフェ？
- mob=yaji_a | 地図アプリの口コミ、星1で埋まってて草。行ったこともない人たちの星
- mob=minami | お店のことを悪く言うのは、やめてください。わたしは、あのお店が好きでした
