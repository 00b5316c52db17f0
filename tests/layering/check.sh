#!/bin/sh
# Fails when a lower layer includes a higher one:
# engine <- platform <- game <- screens <- app.
root=${1:-.}
status=0
check() {
  dir=$1; shift
  for higher in "$@"; do
    hits=$(grep -rnE "#include \"$higher/" "$root/$dir" 2>/dev/null)
    if [ -n "$hits" ]; then
      echo "$dir must not include $higher/:"
      echo "$hits"
      status=1
    fi
  done
}
check engine platform game screens app
check platform game screens app
check game screens app
check screens app
exit $status
