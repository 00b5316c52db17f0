# A scenario book for the scripted conversation tests: the fixed texts, one tmeet per
# timeline mob and one promotion, and seven short conversations (01_followers.story)
# whose choice sets hold each kind of pick once.

book
notice | %sから返信が届きました
share | テスト用の本です #Lumora
package | com.example.lumora
block_home | %sさんにブロックされています。

dialog
not_movie | いま再生できる動画がありません。
game_over00 | ブロックされました。
game_over01
| このアカウントは
| あなたをブロックしています。
game_over02 | %sの投稿は炎上しました。
game_over03 | あなたのアカウントが特定されました。
game_over04 | 進めませんでした。
end_roll_after | アカウントがひとつ増えています。

news
- | ニュース1
- | ニュース2
- | ニュース3
- | ニュース4
- | ニュース5
- | ニュース6

hints
- | ヒント0
- | ヒント1
- | ヒント2
- | ヒント3

mob m11 11
name | モブ11
id | mob_11
- | モブ11のつぶやき

mob m12 12
name | モブ12
id | mob_12
- | モブ12のつぶやき

mob m13 13
name | モブ13
id | mob_13
- | モブ13のつぶやき

mob m14 14
name | モブ14
id | mob_14
- | モブ14のつぶやき

mob m15 15
name | モブ15
id | mob_15
- | モブ15のつぶやき

mob m16 16
name | モブ16
id | mob_16
- | モブ16のつぶやき

mob m17 17
name | モブ17
id | mob_17
- | モブ17のつぶやき

mob m18 18
name | モブ18
id | mob_18
- | モブ18のつぶやき

mob m19 19
name | モブ19
id | mob_19
- | モブ19のつぶやき

mob crowd
name | 野次馬
id | yajiuma

ads
- url=https://ads.example/ | 広告のつぶやき
