#!/usr/bin/env bash
# Regenerates the bundled demo song beside this script:
#   demo.mp3    each lyric line spoken by espeak-ng at its start time over a
#               soft A-major chord, 44.1 kHz mono MP3 at 64 kbit/s with a Xing
#               length header
#   demo.txt    the lyric text, one line per spoken line (English, then a
#               Chinese translation), UTF-8
#   demo.times  the true start of each line in seconds, one per line
# Needs espeak-ng, sox and gst-launch-1.0 with lamemp3enc and xingmux. The same
# tools give the same bytes on every run: no dither, no random parts.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

rate=44100
song_length=31.0

# What is spoken, what the text file shows, and when each line begins.
spoken=(
  "Morning light is on the river"
  "Birds are singing in the trees"
  "Walk with me along the water"
  "Feel the cool and gentle breeze"
  "Every step a little lighter"
  "Every word a little song"
  "Stay with me until the evening"
  "Here is where our hearts belong"
)
translated=(
  "河上洒满晨光"
  "鸟儿在树上歌唱"
  "陪我沿着水边走"
  "感受清凉的微风"
  "每一步都更轻盈"
  "每句话都是一首小歌"
  "陪我直到黄昏"
  "这里是我们心的归宿"
)
starts=(0.00 3.60 7.40 11.00 14.80 18.40 22.20 26.00)

for tool in espeak-ng sox soxi gst-launch-1.0 awk; do
  command -v "$tool" >/dev/null || {
    echo "make-demo: needs $tool (apt-get install espeak-ng sox gstreamer1.0-tools)" >&2
    exit 1
  }
done

sox_quiet() { sox -D -V1 "$@"; }

# One spoken line, its leading silence cut so that the voice begins at once,
# at the song's rate.
speak_line() {
  local text=$1 out=$2
  espeak-ng -v en-us -s 150 -a 120 -w "$work/raw.wav" "$text"
  sox_quiet "$work/raw.wav" -r "$rate" "$out" silence 1 0.005 0.5% rate -v "$rate"
}

# Seconds of audio in a file, as a decimal number.
length_of() { soxi -D "$1"; }

# The voice track: each line followed by silence up to the next line's start.
make_voice_track() {
  local parts=() i next length
  for i in "${!spoken[@]}"; do
    speak_line "${spoken[$i]}" "$work/line$i.wav"
    next=${starts[$((i + 1))]:-$song_length}
    length=$(awk -v a="$next" -v b="${starts[$i]}" 'BEGIN { printf "%.3f", a - b }')
    if awk -v spoken="$(length_of "$work/line$i.wav")" -v room="$length" \
        'BEGIN { exit !(spoken >= room) }'; then
      echo "make-demo: line $((i + 1)) is longer than its $length s" >&2
      exit 1
    fi
    sox_quiet "$work/line$i.wav" "$work/part$i.wav" pad 0 "$length" trim 0 "$length"
    parts+=("$work/part$i.wav")
  done
  sox_quiet "${parts[@]}" "$work/voice.wav"
}

# A quiet A-major chord under the whole song, faded in and out.
make_chord() {
  local note
  for note in 220 277.18 329.63; do
    sox_quiet -n -r "$rate" -c 1 "$work/note$note.wav" synth "$song_length" sine "$note" vol 0.3
  done
  sox_quiet -m "$work"/note*.wav "$work/chord.wav" fade t 1.5 "$song_length" 2.5
}

make_voice_track
make_chord
sox_quiet -m -v 0.9 "$work/voice.wav" -v 0.12 "$work/chord.wav" -b 16 "$work/song.wav"

gst-launch-1.0 -q filesrc location="$work/song.wav" ! wavparse ! audioconvert \
  ! audio/x-raw,channels=1 ! lamemp3enc target=bitrate bitrate=64 cbr=true \
  ! xingmux ! filesink location="$here/demo.mp3"

for i in "${!spoken[@]}"; do
  printf '%s  %s\n' "${spoken[$i]}" "${translated[$i]}"
done > "$here/demo.txt"
printf '%s\n' "${starts[@]}" > "$here/demo.times"
