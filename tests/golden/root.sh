# Sourced by the golden run scripts, from the top of the tree. golden_root BUILD ROOT makes ROOT a
# resource root of the golden runs' own data files (tests/golden/data and i_data.xml) and the
# pictures, sounds and layouts of BUILD, so that the runs stay put when the shipped data changes.
golden_root() {
  golden_dir=$PWD/tests/golden
  material=$(cd "$1/Resources/material" && pwd)
  rm -rf "$2"
  mkdir -p "$2/material/instructions"
  ln -s "$golden_dir/data" "$2/data"
  for entry in "$material"/*; do
    [ "$(basename "$entry")" = instructions ] || ln -s "$entry" "$2/material/$(basename "$entry")"
  done
  for entry in "$material"/instructions/*; do
    [ "$(basename "$entry")" = i_data.xml ] || ln -s "$entry" "$2/material/instructions/$(basename "$entry")"
  done
  ln -s "$golden_dir/i_data.xml" "$2/material/instructions/i_data.xml"
}
