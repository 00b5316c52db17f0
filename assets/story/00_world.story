# Lumora — the world around the seven followers: fixed texts, news, hints, the crowd
# (mobs) and the promotional accounts. Format: docs/story-format.md.

book
notice | %sから返信が届きました
share | 返信ひとつで、誰かの毎日が燃えはじめる。SNS炎上シミュレーション『Lumora』 #Lumora
package | com.example.lumora
block_home
| %sさんにブロックされています。
| このアカウントの投稿は表示されません。

dialog
not_movie
| いま再生できる動画がありません。
| しばらくしてから、
| もう一度お試しください。
# 00: a block's answer has just arrived.
game_over00
| ブロックされました。
| 送った言葉は、もう取り消せません。
# 01: the conversation opens on a follower who blocked the player.
game_over01
| このアカウントは
| あなたをブロックしています。
# 02: the first visit after a follower (1 to 5) flamed; %s is the follower's name.
game_over02
| %sの投稿は
| 炎上しました。
| もう、前と同じようには話せません。
# 03: the first visit to the mail after the mail follower flamed.
game_over03
| あなたのアカウントが特定されました。
| 今度は、あなたの番です。
# 04: the first visit after follower 7 flamed.
game_over04
| 06/02から先へは、
| 進めませんでした。
end_roll_after
| タイムラインに、見覚えのない
| アカウントがひとつ増えています。
| 日付は、06/02のまま。

# News 1..6: one article for each flaming. News 6 is about the player.
news
- | 【炎上】カフェの一周年写真に常連客のカードが写り込み拡散　“秘伝シロップ”にも「ただのはちみつ生姜」と批判
- | 【炎上】配信者の「ねんざ」は演出だった？　舞台裏の切り抜きが拡散、本人は配信を休止
- | 【特定】会社員の愚痴アカウントから勤務先が判明　社内の“勉強会”を告発、本人は退職を報告
- | 【炎上】「年収10倍」コーチの受講生実績、同じ画像の使い回しが発覚　セミナーは中止に
- | 【炎上】“正義”の告発アカウント、本人の8年前の暴言が次々と掘り起こされる
- | 【特定】5人を炎上させた“燃やし屋”アカウント、その正体は――　「いつも最初にリプしていた」

# Hints 0..2 are drawn at random; hint 3 shows once followers 1 to 5 have all flamed.
hints
- | 強い言葉ほど、よく燃える。送る前に、画面の向こうの顔をひとつ思い浮かべてみよう。
- | 返信ボタンの横のマークは、相手の火のゆくえ。冷ますか、あおるか、油を注ぐか。選ぶのはいつも、あなた。
- | リトライすれば、やり直せる。五つの火のむこうで、まだ誰かが待っているとしても。
- | あなた宛てに、メールが一通届いています。差出人の名前は、どこにも書かれていません。

# ---- The crowd ----------------------------------------------------------------------
# Timeline mobs (ids 11..19) post on their own; the game releases them together with
# followers: 11, 12, 18 with the café owner, 13 with the streamer, 14 and 19 with the
# office worker, 15 with the coach, 16 with the justice account, 17 with the mail.

mob matome 11
name | 炎上まとめ速報
id | enjou_matome
- | 【悲報】今日もどこかで誰かが燃えている模様　詳しくはまとめで
- rt=212 fav=380 rt_tmeet | 【朗報】炎上したアカウント、三日で忘れられる説ｗ　なお本人は忘れない模様
- | まとめ更新しました。コメント欄、民度低めでお送りしております
- | ネタ提供お待ちしてます。スクショは日付が入ってるとなおよし
- | 炎上は鮮度が命。昨日の火事はもう誰も見ない

mob student 12
name | 単位がない大学生
id | tan_i_nai
- | 一限サボってタイムライン見てたら昼だった
- | なんか燃えてるの見るとレポート進まないけど見ちゃう
- | 炎上してる人のリプ欄、ドラマより面白いの最悪だな俺
- | 課題の締切、三時間前。いまからタイムライン断ちします（しない）
- | 知らない人の炎上で一喜一憂してる場合じゃない。けど見ちゃう

mob newsbot 13
name | Divizov速報bot
id | divizov_sokuho
- | 【速報】いま話題のトゥミートをお届けします（自動投稿）
- | 【速報】トレンド入り：「#謝罪文」「#どこ情報」「#ソースは」
- | 【速報】本日の拡散数ランキングを更新しました（自動投稿）
- | 【速報】この投稿は自動です。内容の真偽は確認していません
- rt=45 | 【速報】拡散されているスクリーンショットについて、出典は不明です

mob expert 14
name | ネット論客（自称）
id | ronkyaku_jisho
- | 炎上の構造を三行で説明すると、①油断②拡散③正義。以上です
- | 私は最初からこうなると思ってました（五件目）
- | 専門家として言わせてもらうと、これは典型的なケースですね。何の専門かは伏せます
- rt=18 fav=40 rt_tmeet | 炎上した側にも問題はある。燃やした側にも問題はある。私にだけは問題がない
- | 長文失礼します。誰も頼んでいませんが

mob mama 15
name | 三児の母ゆかり
id | yukari_mama3
- | 子どもに見せられないような投稿は、大人もするべきじゃないと思います
- | 今日はお弁当三つ。タイムラインは見ないようにしてます（見てる）
- | 顔も名前も出して商売してるなら、責任も出してほしい
- rt=9 fav=61 | 正しいことを言ってるつもりで、言い方が正しくない人が多すぎる。私も含めて
- | うちの子がスマホ欲しがってる。この画面を見せたら諦めるかな

mob aori 16
name | 煽りのプロ
id | aori_pro
- | はい論破。反論はブロックしてからどうぞ
- | 燃えてる人に「燃えてますよ」って教えてあげるのが趣味です
- | 謝罪文の誤字、見つけるの得意
- rt=30 fav=12 | いいね欲しさに燃やしてるんじゃない。燃えてるからいいねが付くだけ
- | 今日の獲物まだ？

mob rom 17
name | ROM専
id | rom_sen
- | （見ているだけです）
- | 今日も読むだけ。いいねも押さない。それがいちばん平和だと思ってた
- | 燃えている人の、燃える前の投稿をさかのぼって読んでしまう
- | 誰かが一言「大丈夫？」と書くだけで、リプ欄の空気が変わることがある
- | ……書き込もうとして、やめた

mob nani 18
name | なにがあったの
id | nani_atta
- | なにがあったの？
- | え、なにがあったの？誰か三行で
- | なにがあったのか知らないけど、とりあえずRTしとく
- | なにがあったの…？（三時間後）ああ、そういう…
- | 結局なにがあったのか、誰も知らないまま終わった

mob tokutei 19
name | 特定班（非公式）
id | tokutei_han
- | 写真の反射、窓の外、電柱の番号。情報は全部そこにある
- | 特定完了。とは言いません。言わないだけです
- | 依頼は受け付けていません。勝手にやります
- rt=66 | 「鍵かけたから大丈夫」は大丈夫じゃない
- | 特定は正義じゃない。わかってる。わかってるけど指が動く

# Crowd accounts: they speak in special tmeets, threads and reactions, never on their own.

mob minami
name | 常連のミナミ
id | minami_regular

mob take
name | ミルカ推しのタケ
id | take_oshi

mob saeki
name | 同期のサエキ
id | saeki_douki

mob jukousei
name | 元受講生K
id | moto_jukousei_k

mob classmate
name | 高校の同級生
id | doukyusei_h

mob kirinuki
name | 切り抜き職人
id | kirinuki_shokunin

mob yaji_a
name | 野次馬A
id | yajiuma_a

mob yaji_b
name | 野次馬B
id | yajiuma_b

mob netnews
name | ネットニュース編集部
id | netnews_henshu

mob nanashi
name | 名無しの誰か
id | nanashi_dareka

# ---- Promotions -----------------------------------------------------------------------
# The platform's advertisers. Every link goes to a reserved example domain.

ads
- url=https://moete-anshin.example/ | 炎上保険「もえても安心プラン」。謝罪文の添削から引っ越し費用まで、あなたの「つい」を補償します。月額980円から。
- url=https://follower-shop.example.com/ | フォロワー、1000人からお届けします。本物っぽさ保証。あなたの言葉に、数字という説得力を。
- url=https://detox-camp.example.org/ | スマホを預けて、三泊四日。森の中で、いいねの付かない一日を。デジタルデトックス合宿、参加者募集中。
- url=https://clean-reputation.example.net/ | 検索結果の「あの件」、きれいにします。ネット評判クリーニング、相談無料。秘密厳守。
- url=https://seii-mincho.example/ | 謝罪文専用フォント「誠意明朝」。句読点のあいだに、反省のにじむ余白を。今なら「深くお詫び」の合字つき。
- url=https://auto-kyokan.example.com/ | 寝ているあいだも、あなたの代わりに共感します。いいね自動化アプリ「キョウカン」。共感疲れに、さようなら。
