# Follower 1: the tutorial. Its first set moves the gauge each way, its second holds a
# pick without a gauge move, one answered on the next tick and a block; its third is the
# release chain's set (one choice), and its last ends the conversation, cleared.

follower 1
name | テスト一号
id | test_one
gauge 30
profile | 一号のプロフィール
home_profile | 一号のホーム
normal_end | 一号とのお話は、おだやかに終わりました。
first_tmeet | 一号のはじめてのつぶやき
tmeets 0
- | 一号のつぶやき

opening -> first | 一号のはじめての返信
choices first
- cool -> got_cool
  > F1 cool 冷ます
- warm -> got_warm
  > F1 warm あおる
- hot -> got_hot
  > F1 hot 油を注ぐ
reply got_cool -> second | 一号の答え（冷ました）
reply got_warm -> second | 一号の答え（あおった）
reply got_hot -> second | 一号の答え（注いだ）

choices second
- neutral -> got_neutral
  > F1 neutral ふつう
- warm -> got_quick instant
  > F1 quick すぐ
- block -> got_block
  > F1 block ブロック
reply got_neutral -> chain | 一号の答え（ふつう）
reply got_quick -> chain | 一号の答え（すぐ）
reply got_block | 一号の答え（ブロック）

choices chain release
- cool -> got_chain
  > F1 chain つなぐ
reply got_chain -> last special=answer_group count=2 | 一号の答え（つないだ）

choices last
- end special=clear_group count=1
  > F1 end おわり

special answer_group
- | 答えの特別なつぶやき1
- | 答えの特別なつぶやき2
- | 答えの特別なつぶやき3
special clear_group
- | 一号の結末のつぶやき1
- | 一号の結末のつぶやき2
special welcome release
- | 一号の登場のつぶやき1
- mob=crowd | 一号の登場のつぶやき2

end_tmeets
- | 一号の結末後のつぶやき
reactions
- mob=crowd | 一号が炎上した

# Follower 2: released by follower 1's chain set; one pick, then the end.

follower 2
name | テスト二号
id | test_two
gauge 40
profile | 二号のプロフィール
home_profile | 二号のホーム
normal_end | 二号とのお話は終わりました。
first_tmeet | 二号のはじめてのつぶやき
tmeets 0
- | 二号のつぶやき

opening -> ask | 二号のはじめての返信
choices ask
- hot -> got_hot
  > F2 hot 油を注ぐ
reply got_hot -> bye | 二号の答え
choices bye
- end
  > F2 end おわり

special hello release
- | 二号の登場のつぶやき

end_tmeets
- | 二号の結末後のつぶやき
reactions
- mob=crowd | 二号が炎上した

# Followers 3, 4 and 5: one pick that brings the gauge to 59, 60 and 61, then the end:
# cleared, flamed, flamed.

follower 3
name | テスト三号
id | test_three
gauge 54
profile | 三号のプロフィール
home_profile | 三号のホーム
normal_end | 三号とのお話は、59で終わりました。
first_tmeet | 三号のはじめてのつぶやき
tmeets 0
- | 三号のつぶやき

opening -> step | 三号のはじめての返信
choices step
- hot -> ready
  > F3 hot 油を注ぐ
reply ready -> finish | 三号の答え
choices finish
- end special=cleared count=2
  > F3 end おわり

special cleared
- | 三号の結末のつぶやき1
- | 三号の結末のつぶやき2
special hello release
- | 三号の登場のつぶやき

end_tmeets
- | 三号の結末後のつぶやき
reactions
- mob=crowd | 三号が炎上した

follower 4
name | テスト四号
id | test_four
gauge 58
profile | 四号のプロフィール
home_profile | 四号のホーム
normal_end | 四号とのお話は終わりました。
first_tmeet | 四号のはじめてのつぶやき
tmeets 0
- | 四号のつぶやき

opening -> step | 四号のはじめての返信
choices step
- warm -> ready
  > F4 warm あおる
reply ready -> finish | 四号の答え
choices finish
- end
  > F4 end おわり

special hello release
- | 四号の登場のつぶやき

end_tmeets
- | 四号の結末後のつぶやき
reactions
- mob=crowd | 四号が炎上した1
- mob=crowd | 四号が炎上した2

follower 5
name | テスト五号
id | test_five
gauge 66
profile | 五号のプロフィール
home_profile | 五号のホーム
normal_end | 五号とのお話は終わりました。
first_tmeet | 五号のはじめてのつぶやき
tmeets 0
- | 五号のつぶやき

opening -> step | 五号のはじめての返信
choices step
- cool -> ready
  > F5 cool 冷ます
reply ready -> finish | 五号の答え
choices finish
- end
  > F5 end おわり

special hello release
- | 五号の登場のつぶやき

end_tmeets
- | 五号の結末後のつぶやき
reactions
- mob=crowd | 五号が炎上した

# Followers 6 and 7 are not played here; each ends at its first pick.

follower 6
name | テスト六号
id | test_six
gauge 50
profile | 六号のプロフィール
home_profile | 六号のホーム
normal_end | 六号とのお話は終わりました。
first_tmeet | 六号のはじめてのつぶやき

opening -> only | 六号のはじめてのメール
choices only
- end
  > F6 end おわり

special hello release
- mob=crowd | 六号の登場のつぶやき

end_tmeets
- | 六号の結末後のつぶやき
reactions
- mob=crowd | 六号が炎上した

follower 7
name | テスト七号
id | test_seven
gauge 30
profile | 七号のプロフィール
home_profile | 七号のホーム
normal_end | 七号とのお話は終わりました。
first_tmeet | 七号のはじめてのつぶやき
tmeets 0
- | 七号のつぶやき

opening -> only | 七号のはじめての返信
choices only
- end
  > F7 end おわり

end_tmeets
- | 七号の結末後のつぶやき
