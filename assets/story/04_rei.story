# Follower 4 — REI, a self-made "life reversal coach" selling a seminar and an e-book.
# Smug and quotable on top; underneath, a laid-off salaryman afraid of being ordinary.
# Incident if he flames: his students' income screenshots turn out to be one image
# reused with different names and dates, and his rags-to-riches story was invented.
# Clear: he cancels the seminar, refunds, and admits he was scared of being ordinary.
# His set "students" releases follower 5 (正論パトロール watches coaches).

follower 4
name | REI｜人生逆転コーチ
id | rei_gyakuten
gauge 45
profile
| 人生逆転コーチ。
| 借金300万の会社員から、三年で年商一億。
| 「行動する人だけが、景色を変えられる」
| セミナー・電子書籍のご案内は固定の投稿から。
home_profile | 人生逆転コーチ｜受講生累計1200名｜行動しない人は一生そのまま。今日、動いた人だけが変わる。
normal_end
| REIは、セミナーの中止を発表した。受講料は、全員に返金した。
|
| 最後の投稿は、いつもの決めゼリフではなかった。
|
| 「借金300万も、年商一億も、うそです。
| リストラされた、ふつうの会社員でした。
| ふつうのまま終わるのが、こわかった」
|
| フォロワーは半分になった。
| 残った半分のなかに、元受講生のKさんがいた。
|
| 「[NAME]さん。ふつうって、思ってたより、息がしやすいですね」

first_tmeet image=rei_seminar.jpg rt=44 fav=310
| 断言します。
| あなたの人生が変わらないのは、才能のせいではない。
| 「行動しない」という選択を、毎日しているからです。

# ---- Ordinary tmeets -------------------------------------------------------------------
# Group 0: the slogans.
tmeets 0
- rt=88 fav=520 | 成功者は朝五時に起きる。起きられない人は、起きない理由を探している。
- rt=35 fav=260 | 「いつかやる」は「一生やらない」の丁寧語です。
- fav=140 | 環境を変えろ。付き合う人を変えろ。それができないなら、せめてフォローする人を変えろ。
- rt=61 fav=402 | 月収30万の人と月収300万の人の違いは、たった一つ。「決断の速さ」です。
- fav=95 | 今日も全国の受講生から結果報告が届いています。感謝。

# Group 1: the seminar.
tmeets 1
- rt=120 fav=330 | 来週の「人生逆転セミナー」、残席わずか。迷っている時間が、いちばんの損失です。
- fav=210 | セミナー会場、下見完了。この景色を、あなたにも見せたい。
- rt=18 fav=150 | 申し込みを迷う人へ。迷うということは、心が「変わりたい」と言っている証拠です。
- | 本日、受講生の方から涙のメッセージ。こういう瞬間のために、僕はこの仕事をしています。

# Group 2: polished, a little defensive, whatever is going on.
tmeets 2
- rt=40 fav=290 | 批判は、成功の影です。影ができるのは、光の中に立っている証拠。
- fav=180 | 本物は、最後に残る。
- | 夜、ひとりで数字を見ていると、ときどき、何の数字なのかわからなくなる。
- rt=22 fav=170 | 結果を出す人は、言い訳をしない。言い訳をしない人は、弱さも見せない。……本当に？
- fav=60 | 久しぶりに、父の夢を見た。何も言わない人だった。

# ---- The conversation -----------------------------------------------------------------

opening -> hello
| フォローありがとう。あなたは今日、人生を変える一歩を踏み出しました。
| 愚痴アカにも、配信者にも、ちゃんとリプを返している。[NAME]さん、行動できる人ですね。
| 少し、話をしませんか。

choices hello
- cool -> hello_polite
  > はじめまして。よろしくお願いします
- warm -> hello_flatter
  > 行動できる人、って言われると嬉しいな
- hot -> hello_scam
  > コーチって、結局いくら取るんですか？（笑）

reply hello_polite -> dream
| こちらこそ。礼儀正しい人は、伸びます。これは統計です。
| さっそくですが、あなたの夢を聞かせてください。

reply hello_flatter -> dream
| 嬉しい、と素直に言えるのは才能です。多くの人は、そこで謙遜して止まる。
| では聞きます。あなたの夢は？

reply hello_scam -> dream
| いい質問です。お金の話から逃げない人は、伸びます。
| 料金の前に、まず聞かせてください。あなたの夢は？

choices dream
- cool -> dream_plain
  > ふつうに暮らせたら、それでいい
- warm -> dream_rich
  > お金持ちになりたい、かな
- hot -> dream_you
  > REIさんみたいに、楽して稼ぎたい
  | REIさんみたいに、SNSで楽して稼ぎたいです（笑）

reply dream_plain -> method
| ふつう、ですか。
| ……ふつうで満足できる人は、幸せですね。僕には、できなかった。
| いや、今のは忘れてください。僕のメソッドを、少しだけ紹介させてください。

reply dream_rich -> method
| 素晴らしい。お金は、自由の別名です。
| そのために必要なのは、才能ではなく「型」です。僕のメソッドを紹介させてください。

reply dream_you -> method
| 楽、に見えるでしょうね。見えるように作っていますから。
| 裏側にあるのが、僕の「逆転メソッド」です。

choices method
- cool -> method_ask
  > どんなメソッドなんですか？
- warm -> method_ask
  > 気になります、教えてください
- hot -> method_vague
  > ふわっとしてて、よくわからないです
  | 正直、ふわっとしてて何もわからないです。

reply method_ask -> ebook
| 一、朝五時に起きる。二、決断を三秒以内にする。三、付き合う人を選ぶ。
| 詳しくは、電子書籍にも書きました。

reply method_vague -> ebook
| わからなくて当然です。わかる人は、もう成功していますから。
| 電子書籍に、全部書いてあります。

choices ebook
- cool -> ebook_readers
  > 読んだ人の感想、聞いてみたいです
- warm -> ebook_best
  > ベストセラーなんですか？すごい！
- hot -> ebook_thin
  > どうせ中身、さっきの三行でしょ

reply ebook_readers -> students
| 感想より、結果を見てください。
| 結果は、受講生が証明しています。

reply ebook_best -> students
| ランキングで一位を取りました。……ジャンルを細かく選べば、一位は取れるものです。
| 言葉より、結果を見てください。受講生の実績です。

reply ebook_thin -> students
| 三行で、人生は変わります。変わらないのは、読んで行動しない人です。
| 結果は、受講生が証明しています。

# The release chain: a reply from this set brings 正論パトロール.
choices students release
- cool -> students_doubt
  > すごいですね……本当に？
- warm -> students_want
  > わたしも受けてみたいです
- hot -> students_seen
  > その画像、どこかで見たことある気が（笑）

reply students_doubt -> past special=results
| 本当です。受講生のAさん、月収28万から312万。Bさん、24万から190万。
| 画像、載せておきますね。疑う人ほど、伸びしろがある。
| ……最近、正義の味方みたいなアカウントが、コーチを見張ってるらしいですが。

reply students_want -> past special=results
| その言葉を待っていました。受講生の実績、載せておきますね。
| あなたも、この列に並ぶんです。
| ああ、最近コーチを見張ってる「正論」なんとかってアカウントがいるので、見られるかも。

reply students_seen -> past special=results
| 似たような結果は、似たような画像になるものです。成功には型がありますから。
| ……載せておきますね。コーチを見張ってる自称正義の人たちにも、見てもらえばいい。

choices past
- cool -> past_listen
  > REIさんは、どうして今の仕事を？
- warm -> past_listen
  > 逆転ストーリー、聞かせてください！
- hot -> past_story
  > どうせ、よくある成り上がり話でしょ

reply past_listen -> five_am
| 三年前、僕は借金300万の会社員でした。
| ある朝、五時に目が覚めて、決めたんです。逆転する、と。……そういう話です。

reply past_story -> five_am
| よくある話、かもしれません。……盛っていない、と言えば、信じてもらえますか。
| 三年前、僕は借金300万の会社員でした。ある朝、五時に起きて、逆転を決めた。そういうことに、なっています。

choices five_am
- cool -> five_hard
  > 朝五時って、つらくないですか
- warm -> five_me
  > わたしも明日から、五時起きします！
- hot -> five_joke
  > 五時起きで逆転できたら、苦労しないよ
  | 五時起きで人生逆転できたら、誰も苦労しないよね（笑）

reply five_hard -> price
| つらいです。……いや、つらいと思うから、つらいんです。これもメソッドです。
| 詳しくは、来週のセミナーで話します。

reply five_me -> price
| 素晴らしい。明日の五時、あなたの人生は、もう変わり始めています。
| 続きは、来週のセミナーで。

reply five_joke -> price
| 苦労しない、ですか。……苦労しないために、五時に起きるんですよ。
| 反論は、来週のセミナーで受け付けます。

choices price
- cool -> price_ask
  > セミナーって、いくらなんですか？
- warm -> price_ask
  > 参加してみようかな
- hot -> price_scam
  > 情報商材ってやつですよね
  | それ、いわゆる情報商材ってやつですよね。

reply price_ask -> ambassador
| 人生逆転セミナー、三日間で29万8千円。
| 高いと思いますか？あなたの人生の値段だと思えば、安い。
| そこで提案です。[NAME]さん、僕のアンバサダーになりませんか。紹介してくれたら、報酬を払います。

reply price_scam -> ambassador
| 商材、という言葉は好きではありません。投資です。
| 三日間で29万8千円。人生の値段だと思えば、安い。
| 疑う人ほど、売る側に向いています。[NAME]さん、僕のアンバサダーになりませんか。

# The fork: he asks the player to sell for him. Declining opens him up; joining does not.
choices ambassador
- cool -> amb_no
  > 人に勧めるのは、ちょっと
  | ごめんなさい。よくわからないものを、人に勧めるのはちょっと。
- warm -> amb_yes
  > 友だちに、紹介してみようかな
- hot -> amb_yes
  > やります。紹介料、いくらですか？

reply amb_no -> why
| そうですか。……いや、正しい判断かもしれない。
| 僕は昔、断れない人間でした。会社でも、ずっと。

reply amb_yes -> script
| 一人紹介につき三万円。[NAME]さんなら、月に十人はいける。
| 台本を送ります。「人生が変わりました」から始めてください。

# -- declining: four exchanges --

choices why
- cool -> why_company
  > 会社で、何があったんですか？
- warm -> why_name
  > その会社、名前出しちゃえば？
- hot -> why_weak
  > 今も断れない人に見えますけど

reply why_company -> father
| 営業でした。十年、頭を下げ続けて、ある日リストラの名簿に名前があった。
| 頭を下げた回数は、どこにも数えられていませんでした。
| 父にだけは、最後まで言えなかった。

reply why_name -> father
| 名前は出しません。出したら、「借金300万の会社員」の話と合わなくなる。
| ……営業でした。十年、頭を下げ続けて、ある日リストラの名簿に名前があった。
| 父にだけは、最後まで言えなかった。

reply why_weak -> father
| ……痛いところを突きますね。
| 十年、会社で頭を下げ続けて、リストラされました。断れないまま、切られた。
| 父には、言えなかった。

choices father
- cool -> father_listen
  > ご家族は、今の仕事のこと知ってるの？
- warm -> father_proud
  > 今の年収、お父さんに自慢したら？
- hot -> father_proud
  > 年商一億なら、親も鼻が高いでしょ

reply father_listen -> ordinary
| 父は、町工場で四十年、同じ部品を作っていた人です。
| 「ふつうがいちばんだ」が口ぐせで。僕は、それが大嫌いでした。

reply father_proud -> ordinary
| 父は、亡くなりました。町工場で四十年、同じ部品を作っていた人です。
| 「ふつうがいちばん」が口ぐせでした。年商一億の話は、していません。

choices ordinary
- cool -> ordinary_ok
  > ふつうって、悪いことじゃないと思う
- warm -> ordinary_why
  > ふつうじゃ、フォロワーつきませんもんね
- hot -> ordinary_loser
  > ふつうの人って、負け組ですもんね
  | ふつうの人って、正直負け組ですもんね。

reply ordinary_ok -> doubt
| 悪くない。……そうなんでしょうね、たぶん。
| でも、ふつうの僕は、リストラの名簿の一行でした。名前すら、漢字を間違えられていた。

reply ordinary_why -> doubt
| ふつうの僕は、リストラの名簿の一行でした。名前の漢字まで、間違えられていた。
| ふつうでいるのが、こわかったんです。

reply ordinary_loser -> doubt
| 負け組。僕もずっと、そう思ってきました。だから、勝ったふりをしてる。
| ……今のは、セミナーでは言わないでくださいね。

choices doubt
- cool -> doubt_honest
  > 無理してるなら、やめてもいいんだよ
- warm -> doubt_tired
  > 弱音なんて、フォロワーに見せちゃだめ
- hot -> doubt_push
  > ここまで来たら、突っ走るしかないよ
  | ここまで来たら、突っ走るしかないですよ。止まったら終わりです。

reply doubt_honest -> suspicion
| やめていい、なんて言われたのは初めてです。
| ……その夜、知らない人から、リプが来ました。

reply doubt_tired -> suspicion
| 見せません。……見せたことが、ないんです。一度も。
| その夜、知らない人から、リプが来ました。

reply doubt_push -> suspicion
| 止まったら、終わり。ええ、そうです。
| その夜、知らない人から、リプが来ました。

# -- joining: three exchanges --

choices script
- cool -> script_stop
  > やっぱり、台本は読めません
- warm -> script_read
  > 台本、もっと泣ける話にしません？
- hot -> script_more
  > もっと盛りましょう。月収1000万とか
  | もっと盛りましょうよ。「月収1000万になりました」とか。

reply script_stop -> dm
| ……わかりました。台本は、撤回します。
| 僕は昔、台本どおりにしか話せない人間でした。今も、そうなのかもしれない。
| それより、元受講生の方からDMが来ていまして。

reply script_read -> dm
| 泣ける話……。いいですね。数字と涙があれば、売れます。
| ……自分で言って、少し寒くなりました。元受講生の方から、DMが来ているんです。

reply script_more -> dm special=claim
| 1000万……。いいですね。次の画像は、その数字で作ります。
| ……作ります、と言ってしまいました。元受講生の方からDMが来ている、この日に。

choices dm
- cool -> dm_worry
  > その人、本当に大丈夫？
- warm -> dm_reply
  > どんなDMが来てるんですか？
- hot -> dm_ignore
  > 返金の話なんて、無視でいいですよ

reply dm_worry -> campaign
| 元受講生の方から、DMが来ています。「結果が出ない。返金してほしい」。
| 大丈夫かどうかは……わかりません。それでも今週は、申し込みキャンペーンの最終週です。

reply dm_reply -> campaign
| 「結果が出ない。返金してほしい」。元受講生の方からです。
| 同じようなDMが、今週だけで七通。申し込みキャンペーンの、最終週に。

reply dm_ignore -> campaign
| 無視……。していいんでしょうか。「結果が出ない。返金してほしい」。七通、来ているんです。
| キャンペーンの最終週なのに。

choices campaign
- cool -> campaign_stop
  > キャンペーン、いったん止めたら？
- warm -> campaign_go
  > 返金の人にも、キャンペーン案内送れば？
- hot -> campaign_go
  > 「本日締切」って、毎日言えばいいんですよ
  | 「本日締切」って、毎日言えばいいんですよ。みんなやってます。

reply campaign_stop -> suspicion
| 止める……。止めたら、僕には何が残るんでしょう。
| その夜、知らない人から、リプが来ました。

reply campaign_go -> suspicion
| 「本日締切」、出しました。申し込みが三件、入りました。
| その夜、知らない人から、リプが来ました。

# -- after: the screenshots --

choices suspicion
- cool -> susp_listen
  > そのリプ、なんて書いてあったの？
- warm -> susp_listen
  > アンチは無視して、次の投稿いきましょ
- hot -> susp_attack
  > アンチの嫉妬ですよ、潰しましょう

reply susp_listen -> k_profile special=exposed
| 「受講生の実績画像、日付と名前が違うだけで全部同じでは？」
| 元受講生のKさんという方です。画像を並べて、比べていました。

reply susp_attack -> k_profile special=exposed
| 潰す……。相手は、元受講生のKさんです。
| 「実績画像、日付と名前が違うだけで全部同じでは？」と、並べて比べていました。

choices k_profile
- cool -> k_talk
  > Kさんと、直接話してみたら？
- warm -> k_more
  > Kさん、ほかに何書いてるの？
- hot -> k_burn
  > Kさんのほうを、炎上させちゃえば？
  | Kさんのほうを炎上させちゃえばいいんですよ。「逆恨みのアンチ」って。

reply k_talk -> defend
| Kさんのアカウントを見ました。三年前、僕の最初のセミナーに来てくれた人です。
| 前列の、いちばん熱心にメモを取っていた人でした。

reply k_more -> defend
| 「僕も受講生でした」「29万8千円は、三か月分の家賃でした」。
| 三年前、僕の最初のセミナーの、前列にいた人です。

reply k_burn -> defend
| ……Kさんは、三年前、僕の最初のセミナーの前列にいた人です。
| いちばん熱心に、メモを取っていた人を、燃やすんですか。

choices defend
- cool -> defend_truth
  > 本当のこと、言ったほうがいいよ
- warm -> defend_proof
  > 証拠を見せれば、黙るよ
- block -> blocked_crook
  > 詐欺師。受講生から金返せよ、クズ
  | 詐欺師じゃん。受講生から金巻き上げて、クズだね。

reply defend_truth -> screens
| 本当のこと……。
| あの画像は、一枚だけ本物です。一枚目の、僕自身の、いちばん良かった月。

reply defend_proof -> screens
| 証拠、ですか。
| ……ないんです。一枚だけ本物で、あとは、それを直したものです。

reply blocked_crook
| クズ、ですか。
| 否定はしません。でも、あなたとは話しません。ブロックします。

choices screens
- cool -> screens_ok
  > 話してくれて、ありがとう
- warm -> screens_push
  > 一枚は本物なら、押し切れますよ
- hot -> screens_laugh
  > 一枚を使い回しって、雑すぎでしょ（笑）

reply screens_ok -> refunds
| 誰にも言ったことがなかった。言ったら、全部が崩れると思っていた。
| 崩れるのは、僕が作ったものだけなのに。
| 返金を求めるDMが、今夜だけで十一通です。

reply screens_push -> refunds
| 押し切る……。三年、そうしてきました。本物の一枚だけで、全部を支えて。
| 結果が出た人は、一人もいなかったんです。返金を求めるDMが、今夜だけで十一通。

reply screens_laugh -> refunds
| 雑……そうですね。本物の結果なんて、一枚しかなかったから。
| 使い回すしか、なかった。返金を求めるDMが、今夜だけで十一通来ています。

# The late fork: refunding keeps it between him and his students (the seminar, the
# mirror, the last post); refusing spreads it (legal threats, a live stream, his father
# turned into material).
choices refunds
- cool -> refunds_yes
  > 返金、できる範囲でしよう
- warm -> refunds_some
  > 返金したら、嘘を認めることになるよ
- hot -> refunds_no
  > 規約に「返金不可」って書いてあるでしょ

reply refunds_yes -> seminar
| 計算しました。全員に返すと、僕の口座はほとんど空になります。
| ……空になるのは、初めてじゃないですけどね。

reply refunds_some -> legal
| 認める……。もう、認めているんですけどね。自分には。
| 計算だけは、しました。全員に返すと、口座はほとんど空です。

reply refunds_no -> legal
| 書いてあります。小さな字で。
| その小さな字を、いま、自分で読んでいます。

# -- the spreading branch: three exchanges --

choices legal
- cool -> legal_no
  > 法的措置なんて、やめておこう
- warm -> legal_post
  > 「法的措置を検討」って書いとけば？
- hot -> legal_k
  > Kさんを名指しで訴えるって言おう
  | 元受講生のKさんを、名指しで訴えるって言っちゃおう。黙りますよ。

reply legal_no -> live
| やめておきます。……スレッドには、もう「悪質なデマです」と書いてしまったけれど。
| 明日の夜、ライブ配信で説明すると、予告してしまいました。

reply legal_post -> live special=legal_post
| 書きました。「法的措置を検討しています」。引用が、三倍になりました。
| 明日の夜、ライブ配信で説明すると、予告しています。

reply legal_k -> live special=legal_post
| 名指しは……できませんでした。「法的措置を検討」とだけ。
| Kさんの返信は、「どうぞ。受講料の明細を持っていきます」。明日の夜、ライブで説明すると予告しました。

choices live
- cool -> live_cancel
  > ライブはやめて、一言だけ書こう
- warm -> live_script
  > 台本、完璧にしていきましょう
- hot -> live_tears
  > 泣いて謝れば、同情が集まりますよ

reply live_cancel -> factory
| ライブは中止にしました。一言だけ書こうとして、何も書けなかった。
| ……父のことを、思い出していました。町工場で四十年、同じ部品を作っていた父です。

reply live_script -> factory
| 台本は、三回書き直しました。結局、カメラの前では読めなかった。
| 「ふつう」という言葉が、喉につかえて。亡くなった父の口ぐせです。町工場で四十年、同じ部品を作っていた人でした。

reply live_tears -> factory
| 泣きました。同情は、集まりませんでした。「演技」と言われました。
| ……父のことを思い出していました。町工場で四十年、同じ部品を作っていた父です。「ふつうがいちばんだ」が口ぐせで。

choices factory
- cool -> factory_listen
  > お父さんなら、なんて言うかな
  | お父さんなら、今のREIさんに、なんて言うかな。
- warm -> factory_story
  > その話、次の配信のネタになりますよ
- hot -> factory_mock
  > 町工場の息子が逆転コーチ、出来すぎ（笑）
  | 町工場の息子が逆転コーチって、話が出来すぎでしょ（笑）

reply factory_listen -> tomorrow
| 「ふつうがいちばんだ」、でしょうね。僕は、それが大嫌いでした。今は……わかりません。
| 鏡には、四十二歳の、父と同じ顔が映っています。

reply factory_story -> tomorrow
| ネタ……。父を、売るんですか。それだけは、しません。
| 鏡には、四十二歳の、父と同じ顔が映っています。

reply factory_mock -> tomorrow
| 出来すぎ、ですよね。出来すぎの話を、ずっと作ってきました。
| 鏡には、四十二歳の、父と同じ顔が映っています。

# -- the quiet branch: three exchanges --

choices seminar
- cool -> seminar_cancel
  > 来週のセミナーは、中止にしよう
- warm -> seminar_small
  > 中止したら、ますます怪しまれますよ
- hot -> seminar_go
  > 予定どおりやりましょう。逃げたら負け
  | 予定どおりやりましょう。ここで逃げたら負けです。

reply seminar_cancel -> mirror
| 中止、ですね。会場に電話しました。キャンセル料は、思ったより高かった。
| 安い授業料だと、思うことにします。
| ……父のことを、思い出しています。町工場で四十年、同じ部品を作っていた父です。

reply seminar_small -> mirror
| 怪しまれる……もう、十分に怪しまれていますが。
| 町工場で四十年、同じ部品を作っていた父なら、なんて言うでしょうね。「ふつうがいちばんだ」かな。

reply seminar_go -> mirror
| 逃げたら負け。……勝つって、何に勝つんでしょうね。
| 会場の予約は、まだ生きています。
| 亡くなった父が見たら、なんて言うか。町工場で四十年、同じ部品だけを作っていた人です。

choices mirror
- cool -> mirror_look
  > 鏡に映ってるのは、どんな人？
- warm -> mirror_show
  > その顔、動画で見せたらバズりますよ
- hot -> mirror_mask
  > キャラを作り直せば、また売れますよ

reply mirror_look -> last_post
| リストラされた四十二歳。朝五時には、起きられません。
| 父と同じ顔を、しています。

reply mirror_show -> last_post
| バズる……。この顔で、ですか。
| リストラされた四十二歳の顔です。父と同じ顔を、しています。

reply mirror_mask -> last_post
| 作り直す……何度でもできる気がします。それが、いちばんこわい。
| 鏡には、四十二歳の、ふつうの男が映っています。

choices last_post
- cool -> last_honest
  > 次の投稿は、決めゼリフじゃなくていい
- warm -> last_draft
  > どうせなら、暴露本でも出しましょう
- hot -> last_quote
  > 「批判は成功の影」、もう一回言っときましょ

reply last_honest -> tomorrow
| 決めゼリフじゃない投稿……何年ぶりだろう。
| 下書きに、「うそでした」とだけ書いてあります。

reply last_draft -> tomorrow
| 暴露本……。書けるのは、自分の嘘のことだけです。
| 下書きに、「うそでした」とだけ書いてあります。その下に、何を書けばいいのか。

reply last_quote -> tomorrow
| 影……。影のほうが、本体だったのかもしれません。
| 下書きには、「うそでした」と書いてあります。

choices tomorrow
- cool -> tomorrow_work
  > 明日から、何をするの？
- warm -> tomorrow_comeback
  > 次は「どん底からの再起」で売れますよ
- hot -> tomorrow_vanish
  > いっそ、アカウントごと消えれば？
  | いっそ、アカウントごと消えちゃえばいいのに。

reply tomorrow_work -> alarm
| 父の工場があったら、そこで働いたかもしれない。もう、ありませんけど。
| 明日、仕事探しの窓口に行きます。五時には起きません。目覚ましを、九時にしました。

reply tomorrow_comeback -> alarm
| 再起の物語……。また台本を書きそうになりました。
| 明日、仕事探しの窓口に行きます。目覚ましは、九時にしました。売れない話を、生きてみます。

reply tomorrow_vanish -> alarm
| 消えるのは、簡単です。一回、やったことがある。
| 今度は、消えずに書こうと思います。明日の目覚ましは、九時にしました。

choices alarm
- cool -> alarm_enough
  > 九時でも、十分早いよ
- warm -> alarm_post
  > 「九時起き宣言」、投稿しちゃえば？
- hot -> alarm_mock
  > 九時起きのコーチとか、誰も買わないね

reply alarm_enough -> goodbye
| 十分、ですか。……十分、という言葉を、久しぶりに聞きました。
| [NAME]さん、ありがとう。行動できる人、というのは、撤回しません。

reply alarm_post -> goodbye
| 宣言は、しません。宣言すると、守れなかった日に、また何かを作るので。
| [NAME]さん、ここまで付き合ってくれて、どうも。

reply alarm_mock -> goodbye
| 買わないでしょうね。もう、売りません。
| ……[NAME]さん、話してくれて、ありがとう。

# The goodbye colours what he posts the morning after when the conversation clears.
choices goodbye
- end special=clear_ordinary
  > ふつうのREIさんも、応援してる
- end special=clear_nine
  > 九時起き、いいと思う
- end special=clear_alone
  > ふーん。ま、どうでもいいけど

# ---- Special tmeets --------------------------------------------------------------------

special results
- image=rei_dashboard.jpg rt=210 fav=880 detail=results_thread | 受講生の実績です。月収28万→312万（Aさん）、24万→190万（Bさん）、31万→420万（Cさん）。次は、あなたの番です。

# A provoking reply's own event: the income claim the player asked for.
special claim
- image=rei_dashboard.jpg rt=390 fav=1500 | 【ご報告】受講生のDさん、ついに月収1000万円を達成しました。人生は、決断した日から変わります。次は、あなたの番です。
- mob=expert | 月収1000万の根拠となる画像、先月の「312万」と余白の形が同じですね。一般論ですが

special exposed
- mob=jukousei rt=2200 fav=4100 detail=exposed_thread | REIさんの「受講生の実績」、三枚並べてみました。日付と名前以外、ピクセル単位で同じです。僕も受講生でした
- mob=nani | なにがあったの？コーチ？

special legal_post
- rt=720 fav=310 | 一部で拡散されている情報は、悪質なデマです。法的措置を検討しています。真実は、結果が証明します。
- mob=jukousei | 法的措置、どうぞ。受講料の明細と、三枚の画像を持っていきます

special clear_ordinary
- fav=64 | セミナーは中止しました。受講料は全額お返しします。借金300万も、年商一億も、うそでした。ふつうの会社員でした。
- mob=jukousei | REIさんから返金がありました。手紙がついていました。字が、ふつうにへたでした

special clear_nine
- fav=52 | 九時に起きました。いいと思う、と言ってくれた人がいたので。セミナーは中止し、受講料は全額お返しします。借金300万も、年商一億も、うそでした。
- mob=jukousei | REIさんから返金がありました。手紙がついていました。字が、ふつうにへたでした

special clear_alone
- fav=8 | セミナーは中止しました。受講料はお返しします。

# Posted when he appears.
special hello release
- rt=30 fav=240 | 新しく出会えた方へ。出会いは偶然ではなく、選択です。今日、僕をフォローしたあなたは、もう一歩を踏み出している。
- mob=mama | 「行動しない人は一生そのまま」って、子育て中の親にも言えるんでしょうか

# ---- Threads --------------------------------------------------------------------------

thread results_thread
- mob=yaji_b | すごい……申し込みました
- mob=expert | 収入画像は、もっとも加工しやすい証拠の一つです。一般論ですが
- mob=jukousei | 僕も受講しました。まだ結果は出ていませんが、がんばります
- | 結果は、行動した人にだけ届きます。

thread exposed_thread
- mob=tokutei | 画像のファイル名まで同じ。作成日も同じ
- mob=aori | 逆転コーチ、人生が逆転して草
- mob=matome | まとめました。「断言します」シリーズ名言集つき
- mob=mama | 29万8千円って、誰かの三か月分の食費です
- | これは悪質なデマです。法的措置を検討しています。
- mob=jukousei | 僕は、本当に変わりたかったんです

# ---- After a clearing ------------------------------------------------------------------

end_tmeets
- fav=25 | 九時に起きた。朝ごはんを食べた。それだけで、今日は悪くない。
- fav=40 | 仕事探しの窓口で「前職は？」と聞かれて、「コーチ」と言いかけて、「営業です」と言えた。
- | 父の口ぐせを、最近よく思い出す。「ふつうがいちばんだ」。まだ、そこまでは思えない。でも、近い。
- fav=18 | 元受講生のKさんと、コーヒーを飲んだ。二人とも、逆転はしていない。

# ---- The crowd's pile-on when he flames ------------------------------------------------

reactions
- mob=jukousei | 返金の窓口、電話がつながりません。メールも返ってきません
- mob=matome | 【悲報】年収10倍コーチ、受講生実績が一枚の使い回しだった件　名言集つき
- mob=aori | 断言します（笑）あなたの人生が変わらないのは、このコーチに払ったからです
- mob=expert | これは典型的な手口です。私は三年前から気づいていました（初出）
- mob=tokutei | 経歴の「借金300万の会社員」、前の会社わかった。借金は知らん
- mob=mama | 夢を売るなら、せめて本物を売ってほしかった
- mob=newsbot | 【速報】「人生逆転セミナー」中止のお知らせがトレンド入り（自動投稿）
- mob=nani | なにがあったの？画像？
