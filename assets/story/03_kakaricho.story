# Follower 3 — ねむい係長, thirty-eight, sales at a food wholesaler he only ever calls
# 某社. Dry, tired, funny about it; a wife and a five-year-old daughter.
# Incident if he flames: he posts a photo of his manager's memo (overtime booked as
# "voluntary study") under a weak mosaic; the logo and a client's name show through; the
# company is identified, then he is, and he leaves in the worst way. Clear: he keeps the
# memo off the timeline, takes it to a labour office, and quits on his own terms.
# His set "boss" releases follower 4 (REI likes "people who take action").

follower 3
name | ねむい係長
id | nemui_kakaricho
gauge 40
profile
| 某社で係長をやっています。
| 満員電車と会議室のあいだで生きています。
| 好きなもの：深夜のラーメン、娘の寝顔、定時。
| 定時は、まだ見たことがありません。
home_profile | 某社の係長。愚痴と、たまにラーメン。ここに書くことは全部フィクションです（ということにしてください）。
normal_end
| 係長は、メモの写真を消した。
| かわりに、その紙を持って、労働相談の窓口に行った。
|
| 三か月後、彼は自分で書いた退職届を出した。
| 部長の名前も、会社の名前も、どこにも書かなかった。
|
| 「辞め方くらいは、自分で選びたかったんです。
| 晒して辞めたら、娘に説明できない辞め方になるので」
|
| 新しい職場は、定時がある。
| 「[NAME]さん。定時って、ほんとにあったんですね」

first_tmeet rt=1 fav=9
| 今日も終電。駅のホームで、立ったまま三秒寝ました。
| ……フォローしてくれた方、ありがとうございます。
| 愚痴しか言いませんが、よろしければ。

# ---- Ordinary tmeets -------------------------------------------------------------------
# Group 0: the grind.
tmeets 0
- fav=14 | 満員電車で、知らない人の肩に寄りかかって寝てしまった。すみません。あなたの肩は、温かかったです。
- image=ramen_night.jpg fav=22 | 終電後のラーメン。これがあるから、明日も行ける。行けるか？
- fav=6 | 会議の議題「会議を減らすための会議」。
- | 娘が「パパのおしごとって、なにつくるの？」と聞くので、「書類」と答えた。嘘ではない。
- fav=10 | 月曜日が、毎週ちゃんと来る。律儀なやつだ。

# Group 1: the memo, the anger.
tmeets 1
- fav=31 | 例の部長語録。「残業は、成長のための自主的な勉強会だ」。勉強会に、議事録と日報がある。
- rt=4 fav=28 | 某社の会議室、窓がない。窓がない部屋で「先を見ろ」と言われる。
- | 怒りで眠れない夜は、逆に仕事がはかどる。はかどってどうする。
- fav=12 | 本当のことを書きたい。でも本当のことは、たぶん書いちゃいけない。
- | 帰宅したら、娘が玄関で寝てた。待ってたらしい。ごめん。

# Group 2: late nights. Whatever he decided, he is thinking.
tmeets 2
- fav=9 | 午前三時。スマホの明かりだけが、部屋にある。
- | 書いては消した下書きが、今日だけで十二個。
- fav=17 | 辞めるって、どうやって決めるんだろう。入るときは、あんなに簡単だったのに。
- | 妻が「好きにしていいよ」と言った。好きにするのが、いちばん難しい。
- fav=5 | ラーメン屋の店主が、「最近、顔色いいね」と。よくない。たぶん。

# ---- The conversation -----------------------------------------------------------------

opening -> hello
| どうも。フォローありがとうございます。今日も終電でした。
| 配信者さんのリプ欄で、[NAME]さんの名前をよく見かけまして。
| 社畜の愚痴アカですが、よろしければ。

choices hello
- cool -> hello_tired
  > お疲れさまです。終電、大変ですね
- warm -> hello_what
  > 社畜って、何のお仕事なんですか？
- hot -> hello_weak
  > 愚痴アカって、だいたい弱い人ですよね
  | 愚痴アカって、だいたい弱い人がやってますよね（笑）

reply hello_tired -> commute
| ありがとうございます。「お疲れさま」って、久しぶりに言われた気がします。
| 職場だと「お疲れ」は、帰る人への嫌味なので。

reply hello_what -> commute
| 某社の営業です。食べ物を右から左へ流す仕事。
| 流れてくるのは、食べ物より、むしろ書類ですが。

reply hello_weak -> commute
| ……まあ、弱いんでしょうね。
| 強い人は、会社で言えるんでしょう。弱いので、ここで言ってます。

choices commute
- cool -> commute_sleep
  > 少しでも寝られてます？
- warm -> commute_skill
  > 何線ですか？毎朝、同じ電車？
- hot -> commute_choose
  > そんな会社、選んだのは自分でしょ
  | そんな会社を選んだのは、自分でしょ。

reply commute_sleep -> boss
| 五時間寝られたら、いい日です。
| 昨日は四時間。部長の夢を見たので、実質二時間。

reply commute_skill -> boss
| それは言えません（笑）十五年、同じ車両の同じドアです。
| 立ったまま寝て、駅を乗り過ごさない精度まで来ました。今朝は乗り過ごして、部長に「たるんでる」と。

reply commute_choose -> boss
| 選んだのは、たしかに自分です。十五年前の自分は、定時があると信じてました。
| 十五年前の自分に、リプを送りたいですね。「部長がやばい」って。

# The release chain: a reply from this set brings REI, who follows "people who act".
choices boss release
- cool -> boss_listen
  > 部長さん、どんな人なんですか？
- warm -> boss_name
  > その部長、名前出しちゃえば？（笑）
- hot -> boss_quit
  > 愚痴るくらいなら、辞めれば？

reply boss_listen -> daughter
| 例の部長は、「昔は三日寝なかった」が口ぐせの人です。
| 三日寝ない人の下で、十五年寝不足です。帰ったら、娘はもう寝てました。
| そういえば、「行動しない人は一生そのまま」とか言うコーチのアカウントに、いいねされました。なぜ。

reply boss_name -> daughter
| 名前は出しません（笑）出したら、明日から席がないので。
| ……でも、出したい日は、あります。五歳の娘の寝顔を見るたびに。
| そういえば、「行動する人は伸びる」っていうコーチのアカウントにフォローされました。なぜ。

reply boss_quit -> daughter
| 辞めれば、は、いちばん正しくて、いちばん難しいやつですね。
| 住宅ローンと、娘の保育園が、僕の足に重りをつけてます。
| 「行動しない人は一生そのまま」ってコーチにフォローされました。見られてる。

choices daughter
- cool -> daughter_cute
  > 娘さん、何歳なんですか？
- warm -> daughter_answer
  > 娘さんの写真、上げたりしてます？
- hot -> daughter_sorry
  > 娘さん、パパの愚痴アカ知ったら泣くね

reply daughter_cute -> overtime
| 五歳です。最近、「パパ、きょうもおそいの？」が、あいさつになりました。
| あいさつになるくらい、遅いんです。

reply daughter_answer -> overtime
| 前に一枚だけ、公園の後ろ姿を上げたことがあります。
| ……消したほうがいいですかね。いや、こんなアカウント、誰も見てないか。

reply daughter_sorry -> overtime
| ……泣くでしょうね。
| だから、このアカウントには、娘のことはあまり書かないようにしてます。あまり。

choices overtime
- cool -> overtime_ok
  > 残業、つけられてますか？
- warm -> overtime_ok
  > で、会社の中はどうなってるんです？
- hot -> overtime_joke
  > 勉強会（笑）いい会社ですね
  | 残業が勉強会（笑）向上心のある、いい会社ですね。

reply overtime_ok -> memo
| 今日、部長から回ってきたメモがありまして。
| 「今月から、定時後の作業は『自主的な勉強会』として記録すること」。
| 勉強会なので、残業代は出ません。勉強させていただいてます。

reply overtime_joke -> memo
| いい会社ですよ。勉強会にノルマがあって、日報があって、議事録もある。
| 今日回ってきたメモ、額に入れたいくらいです。残業代の出ない勉強会。

choices memo
- cool -> memo_keep
  > そのメモ、大事にとっておいたほうがいい
  | そのメモ、大事にとっておいたほうがいいですよ。いつか、証拠になるかも。
- warm -> memo_photo
  > そのメモ、写真で見てみたいです
- hot -> memo_post
  > 晒しましょうよ。みんな共感しますよ
  | それ、晒しましょうよ。絶対みんな共感して、拡散されますよ。

reply memo_keep -> decide
| 証拠……。そういう考え方は、なかった。
| 写真は撮りました。晒すためじゃなく、保存のために。……今のところは。

reply memo_photo -> decide
| 撮りました。部長のハンコと、会社のロゴまで、くっきり。
| これを上げたら、面白いことになるんでしょうね。

reply memo_post -> decide
| 共感……。されたいですね、正直。
| 写真は撮りました。あとは、ボタンを押すだけです。

# The fork: he writes about it vaguely, or posts the photo under a mosaic.
choices decide
- cool -> decide_words
  > 写真じゃなく、言葉で書いたら？
- warm -> decide_mosaic
  > 写真のほうが、説得力ありますよ
  | 言葉だけじゃ伝わらないですよ。写真のほうが、説得力ありますって。
- hot -> decide_mosaic
  > モザイクかければ大丈夫ですよ
  | モザイクかければ大丈夫ですよ。みんなやってるし。

reply decide_words -> vague
| 言葉だけで、ぼかして書きました。「某社の勉強会（有償ではない）」。
| 書いたら、少しだけ、肩が軽くなりました。

reply decide_mosaic -> mosaic
| ……そうですね。モザイク、かけました。ロゴと、ハンコと、名前のところ。
| ……載せてみます。

# -- the vague post: four exchanges --

choices vague
- cool -> vague_ok
  > うまい書き方ですね
- warm -> vague_more
  > もっと具体的に書いてもいいのに
- hot -> vague_coward
  > ぼかすのって、逃げじゃないですか？
  | ぼかすのって、結局逃げじゃないですか？

reply vague_ok -> wife special=vague_post
| 思ったより、いいねが付きました。「うちも同じ」って。
| 同じ会社が、世の中にいっぱいあるみたいです。

reply vague_more -> wife special=vague_post
| 具体的に書いたら、一発でバレますからね。
| でも、「うちも同じ」ってリプがいくつも来て、少し救われました。

reply vague_coward -> wife special=vague_post
| 逃げ、ですね。逃げてます。十五年、逃げてきたのかもしれない。
| それでも、「うちも同じ」ってリプが来ました。

choices wife
- cool -> wife_talk
  > 奥さんには、話してるんですか？
- warm -> wife_talk
  > 奥さんに見せたら、一緒に怒ってくれそう
- hot -> wife_hide
  > 奥さんには黙っといたほうがいいですよ

reply wife_talk -> colleague
| 妻には、メモのことを話しました。
| 一緒に怒るかと思ったら、「そのメモ、捨てないでね」と。妻のほうが、落ち着いてました。

reply wife_hide -> colleague
| 黙ってたら、妻に「最近スマホばっかり見てる」と言われました。
| 見てるのは、[NAME]さんとのリプです。言えない。

choices colleague
- cool -> colleague_ok
  > 同僚の人は、どう思ってるんですか？
- warm -> colleague_spread
  > 同僚にも、こっそり回しちゃえば？
- hot -> colleague_blame
  > 同僚も共犯ですよね、黙ってるなら

reply colleague_ok -> night
| 同期のサエキは、「あのメモ、ひどいよな」と言ってました。
| 言うだけです。僕も、言うだけです。

reply colleague_spread -> night
| 回す……。サエキにだけ、画面を見せました。
| 「ひどいな」と言って、すぐに画面を伏せました。言うだけです。僕も、言うだけです。

reply colleague_blame -> night
| 共犯……かもしれません。サエキも、僕も、黙ってハンコを押してる。
| 黙ってるのと、賛成してるのは、外からは同じに見えますね。

choices night
- cool -> night_sleep
  > 今日は、早く寝てくださいね
- warm -> night_rage
  > 怒ってるうちに、もう一本書きましょう
- hot -> night_rage
  > 怒りで眠れない夜こそ、投稿のチャンス
  | 怒りで眠れない夜こそ、投稿のチャンスですよ。いちばん伸びる時間。

reply night_sleep -> saeki
| 寝ます。……寝られたら。
| 明日、サエキに、ちょっと話そうと思います。

reply night_rage -> saeki
| ……下書きは、もう十二個たまってます。
| でも、今夜は出しませんでした。明日、サエキと話してみます。

# -- the mosaic post: three exchanges --

choices mosaic
- cool -> mosaic_delete
  > やっぱり、消したほうがいいかも
- warm -> mosaic_count
  > 反応どう？もう回ってます？
- hot -> mosaic_buzz
  > すごい伸びてる！成功ですね
  | すごい伸びてますよ！大成功ですね。

reply mosaic_delete -> mosaic_fame special=memo_photo
| 消そうとしたときには、もう三千回、回ってました。
| 消しても、スクショは残るんですね。

reply mosaic_count -> mosaic_fame special=memo_photo
| 回ってます。千、二千……。いま、三千。
| 「このロゴの形、あの会社じゃない？」ってリプまで来てます。

reply mosaic_buzz -> mosaic_fame special=memo_photo
| 伸びてます。三千。五千。通知が、止まらない。
| 「勇気ある告発」って言われてます。勇気、あったのかな。

choices mosaic_fame
- cool -> fame_scared
  > 大丈夫？こわくない？
- warm -> fame_proud
  > みんな味方してくれてますね
- hot -> fame_more
  > 第二弾、いきましょう
  | 第二弾、いきましょう。まだネタ、ありますよね？

reply fame_scared -> mosaic_colleague
| こわいです。いいねの数字が、だんだん、人の数に見えてきた。
| 知らない人たちが、うちの会社の話をしてる。

reply fame_proud -> mosaic_colleague
| 味方……。「もっと晒せ」「部長の名前は？」って、リプが来てます。
| 味方なのかな、これ。

reply fame_more -> mosaic_colleague
| 第二弾……下書きには、あります。
| でも、「部長の名前は？」ってリプを見て、指が止まりました。

choices mosaic_colleague
- cool -> mcolleague_talk
  > 同僚の人に、先に話しておいたら？
- warm -> mcolleague_talk
  > 社内で、もう噂になってる？
- hot -> mcolleague_hide
  > 知らないふりで、押し通しましょう

reply mcolleague_talk -> saeki
| 社内は、まだ静かです。静かすぎて、こわい。
| 同期のサエキにだけは、明日、話そうと思います。

reply mcolleague_hide -> saeki
| 知らないふり……。十五年、それでやってきました。
| でも、同期のサエキの目は、ごまかせない気がする。

# -- after: the same days, whichever way he posted --

choices saeki
- cool -> saeki_honest
  > サエキさんには、正直に話そう
- warm -> saeki_honest
  > サエキさん、なんて言ってた？
- hot -> saeki_deny
  > 知らないって言い張ればいいですよ

reply saeki_honest -> rumor
| サエキに、「あのアカウント、お前だろ」と言われました。
| 「俺もあのメモ、ひどいと思ってた」って。……それから、「気をつけろ」と。
| 社内で、犯人探しが始まってるらしいです。

reply saeki_deny -> rumor
| 知らないと言いました。サエキは、それ以上聞かなかった。
| 帰りぎわに一言、「気をつけろよ」と。……社内で、犯人探しが始まってるそうです。

choices rumor
- cool -> rumor_quiet
  > しばらく、静かにしていよう
- warm -> rumor_who
  > 誰が疑われてるの？
- hot -> rumor_blame
  > 別の人のせいにしちゃえば？

reply rumor_quiet -> hr
| 静かに……。十五年、それだけは得意でした。
| でも今週は、静かにしているほど目立つ気がします。

reply rumor_who -> hr
| 二課の若手が一人、呼ばれたそうです。僕じゃない人が。
| ……胃が、痛い。

reply rumor_blame -> hr
| ……それだけは、しません。
| 二課の若手が一人、もう呼ばれてるんです。僕のかわりに。

# The late fork: the labour office keeps it inside the company (the account, the
# meeting, the verdict); spreading or fighting takes it outside (a second post, his old
# posts dug up, HR calling).
choices hr
- cool -> hr_lawyer
  > 落ち着いて。相談できる窓口もあるよ
  | 落ち着いて。まだ何も決まってないし、労働のことを相談できる窓口もあるよ。
- warm -> hr_spread
  > 人事に呼ばれる前に、先に拡散しちゃえば？
- hot -> hr_fight
  > 会社とケンカしちゃいましょう
  | 会社とケンカしちゃいましょう。悪いのはあっちなんだから。

reply hr_spread -> second
| 先に……。指が、ボタンの上まで行きました。
| その日の夕方、社内に一斉メールが来ました。「社内の情報を外部に発信することを禁じる」。

reply hr_lawyer -> delete
| 労働相談の窓口っていうのが、あるんですね。知らなかった。
| その日の夕方、社内に一斉メールが来ました。「外部への発信を禁じる」。

reply hr_fight -> second
| ケンカ……。その日の夕方、社内に一斉メールが来ました。
| 「社内の情報を外部に発信することを禁じる」。もう、ケンカは始まってたみたいです。

# -- the spreading branch: three exchanges --

choices second
- cool -> second_no
  > 第二弾は、出さないでおこう
- warm -> second_tease
  > 「続きはあります」とだけ書いちゃえば？
- hot -> second_go
  > その一斉メールも、晒しましょう
  | その一斉メール自体を晒しましょうよ。最高の第二弾です。

reply second_no -> dig
| 出しません。……出さないのに、リプ欄は「第二弾まだ？」で埋まってます。
| その夜、知らない人たちが、僕の古い投稿を掘りはじめました。

reply second_tease -> dig special=tease_post
| 「続きはあります」……書いてしまいました。いいねが、一気に。
| その夜、知らない人たちが、僕の古い投稿を掘りはじめました。

reply second_go -> dig special=mail_post
| 一斉メールのスクショ、上げました。社内の誰かが、すぐに気づくでしょうね。
| その夜、知らない人たちが、僕の古い投稿を掘りはじめました。

choices dig
- cool -> dig_lock
  > アカウント、鍵をかけよう
- warm -> dig_what
  > 何が掘られてるの？見せて
- hot -> dig_fun
  > 掘られるって、有名人みたい（笑）

reply dig_lock -> called
| 鍵、かけました。でも、スクショはもう外にある。前に上げた、娘の後ろ姿の写真も。
| 翌朝、人事から電話がありました。

reply dig_what -> called
| 三年前のラーメンの写真。駅のホームの写真。……前に一枚だけ上げた、娘の後ろ姿。
| 翌朝、人事から電話がありました。

reply dig_fun -> called
| 有名人……。娘の後ろ姿の写真が、知らない人のアカウントに貼られてます。
| 翌朝、人事から電話がありました。

choices called
- cool -> called_honest
  > 人事には、正直に話そう
- warm -> called_deny
  > 「知りません」で通せますよ
- hot -> called_threat
  > 「訴えるぞ」って言い返しましょう

reply called_honest -> quit
| 正直に話しました。「あのアカウントは僕です」と。処分は「保留」だそうです。
| 帰りの電車で、辞めることを、初めて本気で考えました。

reply called_deny -> quit
| 「知りません」と言いました。人事の人は、印刷した僕の投稿を、黙って机に置きました。
| 処分は「保留」。……辞めようかと、初めて本気で思いました。

reply called_threat -> quit
| 言えませんでした。人事の人の机に、僕の投稿を印刷した紙の束があって。
| 処分は「保留」。帰りの電車で、辞めることを本気で考えました。

# -- the quiet branch: three exchanges --

choices delete
- cool -> delete_keep
  > 消さなくていい。でも、もう書かないで
- warm -> delete_do
  > 消すなら、最後に一発かましてから
- block -> blocked_family
  > 娘さんの写真、上げてたよね？（笑）
  | 家族の写真も上げてたよね？特定班に見つかったら、娘さん大丈夫？（笑）

reply delete_keep -> meeting
| 消さずに、しばらく黙ることにします。
| 明日、部長に呼ばれました。会議室。窓のない、あの部屋です。

reply delete_do -> meeting
| 最後に一発……。消そうか、迷って、手が止まりました。十年分の愚痴が、ここにある。
| 明日、部長に呼ばれました。窓のない会議室です。

reply blocked_family
| ……娘のことを、そういうふうに言う人とは、話せません。
| ブロックします。申し訳ない。

choices meeting
- cool -> meeting_ready
  > 言いたいことは、メモしていこう
- warm -> meeting_probe
  > 部長に、あの投稿見たか聞いちゃえば？
- hot -> meeting_record
  > 全部録音して、あとで晒しましょう
  | 全部録音して、あとで晒しましょう。最強の第二弾です。

reply meeting_ready -> after_meeting
| 言いたいことを、紙に三つだけ書きました。
| 上着の内ポケットに入れていきます。読めるかどうかは、明日の僕次第。

reply meeting_probe -> after_meeting
| 聞けるわけ、ないです（笑）……でも、聞きたい気持ちは、少しだけ。
| 部長の顔を見たら、たぶん何も言えないと思いますけど。

reply meeting_record -> after_meeting
| 録音……。アプリは、入れました。
| 使うかどうかは、明日の僕次第です。

choices after_meeting
- cool -> after_tired
  > おかえりなさい。どうでした？
- warm -> after_tired
  > 部長、何て言ってました？
- hot -> after_gossip
  > 部長、ブチ切れてました？（笑）

reply after_tired -> quit
| 処分は「保留」だそうです。
| 部長は一度も、メモの話をしませんでした。僕の「態度」の話だけ。
| 帰りの電車で、辞めることを、初めて本気で考えました。

reply after_gossip -> quit
| 切れてはいませんでした。静かでした。それが一番こわかった。
| 処分は「保留」。メモの話は、一度も出なかった。
| ……辞めようかと、初めて本気で思いました。

choices quit
- cool -> quit_plan
  > 辞めるなら、自分の辞め方で
- warm -> quit_wait
  > 辞めるって、もう社内で言っちゃえば？
- hot -> quit_bang
  > どうせなら、全部ぶちまけて辞めよう
  | どうせ辞めるなら、全部ぶちまけて辞めましょうよ。退職エントリってやつ。

reply quit_plan -> letter
| 自分の辞め方……。
| 退職届、自分の言葉で書いてみようと思います。

reply quit_wait -> letter
| 言っちゃえば……。十五年、言えなかった一言ですね。
| 退職届の書き方、調べはじめました。

reply quit_bang -> letter
| 全部ぶちまけて……。下書きの十二個を、全部出したら、きっと伸びますね。
| 退職届の書き方を、調べています。

choices letter
- cool -> letter_plain
  > 「一身上の都合」で、いいと思う
- warm -> letter_photo
  > 退職届、写真で上げたら伸びますよ
- hot -> letter_name
  > 部長の名前、退職届にも書いちゃえ

reply letter_plain -> last_day
| 書けました。一身上の都合。十五年が、この一行です。
| 最初に見せたのは、妻でした。「おつかれさま」って。来週の金曜が、最後の出社です。

reply letter_photo -> last_day
| 写真……（笑）もう、何かを上げて伸ばすのは、やめておきます。
| 書けました。一身上の都合。十五年が、この一行です。来週の金曜が、最後の出社です。

reply letter_name -> last_day
| 書きかけて、消しました。部長の名前。
| 退職届は、一身上の都合にしました。……それが、僕の辞め方です。たぶん。来週の金曜が、最後の出社です。

choices last_day
- cool -> last_thanks
  > 最後の日、サエキさんに挨拶できるといいね
- warm -> last_photo
  > 最後の日、部長の顔撮ってきてよ（笑）
- hot -> last_speech
  > 最後に、部長の前で全部言っちゃえ
  | 最後の日に、部長の前で全部ぶちまけちゃいましょうよ。送別の挨拶で。

reply last_thanks -> daughter_again
| 最後の日、サエキが缶コーヒーを一本くれました。「定時で帰れよ」って。
| ……十五年で、いちばん短い送別会でした。

reply last_photo -> daughter_again
| 撮りませんでした（笑）部長は、最後まで僕の目を見なかった。
| サエキが缶コーヒーを一本くれました。「定時で帰れよ」って。

reply last_speech -> daughter_again
| 言いかけて、やめました。部長は、最後まで僕の目を見なかった。
| サエキが缶コーヒーを一本くれて、「定時で帰れよ」と。それで、十分でした。

choices daughter_again
- cool -> daughter_proud
  > 娘さんに、なんて話すの？
- warm -> daughter_proud
  > 会社のこと、娘さんにも全部話すの？
- hot -> daughter_lie
  > 娘さんには、クビになったって言えば？

reply daughter_proud -> ramen_last
| 次の仕事は、まだこれからです。でも、娘に「パパ、おしごとかえるの」と言いました。
| 「じゃあ、あしたは、はやくかえってくる？」って。……帰ります。
| その前に、今夜だけ、例のラーメン屋に寄っていきます。

reply daughter_lie -> ramen_last
| クビ……ではないけど、娘にはうまく言えませんでした。
| 「パパ、あしたははやい？」とだけ聞かれて。早く帰ります。
| その前に、今夜だけ、例のラーメン屋に寄っていきます。

choices ramen_last
- cool -> ramen_slow
  > ゆっくり、味わってきてください
- warm -> ramen_photo
  > 最後の晩餐、写真で上げましょうよ
- hot -> ramen_rant
  > 店で、会社の愚痴大会しちゃいましょう
  | 辞めた記念に、ラーメン屋で会社の愚痴大会しちゃいましょうよ。

reply ramen_slow -> goodbye
| 店主に「最近、顔色いいね」と言われました。今日は、本当かもしれない。
| [NAME]さん、ありがとうございました。

reply ramen_photo -> goodbye
| 撮りませんでした。湯気で、レンズがくもったので。……というのは、言い訳です。
| [NAME]さん、長々と、ありがとうございました。

reply ramen_rant -> goodbye
| 愚痴は、出てきませんでした。麺が、のびるので。
| [NAME]さん、長々と、ありがとうございました。

# The goodbye colours what he posts on his first evening off when the conversation clears.
choices goodbye
- end special=clear_teiji
  > 定時で帰れる日が来ますように
- end special=clear_ramen
  > 今日は、ラーメン食べて帰ってね
- end special=clear_alone
  > ……まあ、お元気で

# ---- Special tmeets --------------------------------------------------------------------

special vague_post
- rt=120 fav=680 detail=vague_thread | 某社の「勉強会」は、定時後に始まり、終電前に終わる。議事録あり、日報あり、残業代なし。勉強させていただいております。

special memo_photo
- image=desk_memo.jpg rt=5300 fav=9800 detail=memo_thread | うちの会社、ついにこれ。「定時後の作業は『自主的な勉強会』として記録すること」。勉強会なので残業代は出ません。（モザイク済）
- mob=tokutei | ロゴのモザイク、形が残ってる。この形の会社、三つしかない

special tease_post
- rt=1900 fav=4300 | 例の「勉強会」の件、続きはあります。
- mob=matome | 【続報】「自主勉強会」告発の会社員、第二弾を予告　会社候補の絞り込み進む

special mail_post
- rt=3100 fav=5600 | 告発した翌日、社内に一斉メールが来ました。「社内の情報を外部に発信することを禁じる」。勉強会の次は、口止めです。
- mob=tokutei | 一斉メールの署名欄、部署名が途中まで読める

special clear_teiji
- fav=44 | 定時で帰った。駅のホームが、まだ明るかった。娘が、起きていた。
- mob=saeki | 同期が辞めた。送別会で、あいつ、初めて定時の話をした。うらやましい

special clear_ramen
- image=ramen_night.jpg fav=29 | 「ラーメン食べて帰ってね」と言われたので、食べて帰った。終電前のラーメンは、こんな味だったのか。
- mob=saeki | 同期が辞めた。送別会で、あいつ、初めて定時の話をした。うらやましい

special clear_alone
- fav=4 | 定時で帰った。

# Posted when he appears.
special hello release
- fav=7 | 新しくフォローしてくださった方、ありがとうございます。深夜に愚痴ります。昼は社畜です。
- mob=expert | 愚痴アカウントは、社会の体温計です。専門家としての意見です

# ---- Threads --------------------------------------------------------------------------

thread vague_thread
- mob=yaji_b | うちも同じ。勉強会という名の残業
- mob=mama | 夫の会社もそうです。泣きたくなる
- mob=expert | こういう言い換えは、労務上かなり危ういですね
- | 共感してくださる方がこんなにいて、複雑な気持ちです

thread memo_thread
- mob=tokutei | ハンコの形、社名の頭文字っぽい。営業二課ってことは……
- mob=matome | まとめました。会社候補三つ、比較表つき
- mob=yaji_a | 投稿者、過去に娘の写真上げてるじゃん
- mob=saeki | ……これ、お前か？
- mob=aori | 告発（笑）勤務先バレて終わりでしょ
- mob=nani | なにがあったの？勉強会？

# ---- After a clearing ------------------------------------------------------------------

end_tmeets
- fav=30 | 新しい職場、初日。定時のチャイムが鳴った。チャイムって、鳴るんだ。
- image=ramen_night.jpg fav=18 | 定時後のラーメン。終電後のより、ちょっとだけ、味がわかる。
- fav=12 | 娘が「パパ、きょうもはやいの？」と聞く。あいさつが、変わった。
- | 前の会社のことは、もう書かない。書かなくても、平気になった。

# ---- The crowd's pile-on when he flames ------------------------------------------------

reactions
- mob=tokutei | 特定完了。某食品卸の営業二課。部長の名前も出てる
- mob=matome | 【悲報】「自主勉強会」告発の会社員、愚痴投稿から勤務先特定　本人アカウントは鍵に
- mob=aori | 告発のつもりが自爆で草。家族の写真まで掘られてて、もう終わり
- mob=expert | 内部告発と情報漏えいは違います。この方法は、守られない側です
- mob=mama | 娘さんの写真まで拡散されてるの、ひどすぎる。大人の喧嘩に子どもを巻き込まないで
- mob=saeki | あいつ、今日から会社に来てない。部長は何もなかった顔をしてる
- mob=newsbot | 【速報】「自主的な勉強会」がトレンド入り（自動投稿）
- mob=nani | なにがあったの？どこの会社？
