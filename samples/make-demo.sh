#!/usr/bin/env bash
# Regenerates the bundled demo song beside this script:
#   demo.mp3    each lyric line spoken by espeak-ng at its start time over a
#               soft A-major chord, 44.1 kHz mono MP3 at 64 kbit/s with a Xing
#               length header; each word is spoken on its own and the words of
#               a line follow one another after short pauses, so that where
#               every word begins is known
#   demo.txt    the lyric text, one line per spoken line (English, then a
#               Chinese translation), UTF-8
#   demo.times  the true start of each line in seconds, one per line
#   demo.words  the true start of each spoken word in seconds, one line of them
#               per lyric line (the first is the line's start); the Chinese
#               translation is not spoken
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

# One spoken word, the silence before and after it cut so that the voice
# begins at its first sample and ends at its last, at the song's rate. The
# start is cut where the word reaches 5 % of full scale: a word spoken on its
# own glides in ("Walk" takes 100 ms to grow), and its start is where it is
# plainly heard.
speak_word() {
  local word=$1 out=$2
  espeak-ng -v en-us -s 170 -a 120 -w "$work/raw.wav" "$word"
  sox_quiet "$work/raw.wav" -r "$rate" "$out" silence 1 0.005 5% \
    reverse silence 1 0.005 0.5% reverse rate -v "$rate"
}

samples_of() { soxi -s "$1"; }

# The pause after word k of a line: 40 to 80 ms, the same on every run, as
# short as between the words of a line spoken at once.
pause_samples() { echo $(( rate * (40 + ($1 * 17 + 11) % 41) / 1000 )); }

seconds_of() { awk -v n="$1" -v r="$rate" 'BEGIN { printf "%.3f", n / r }'; }

# Line i spoken word by word into $work/line$i.wav; the start of each word in
# samples from the line's start into the array word_starts.
speak_line() {
  local i=$1 words k at=0 parts=()
  read -r -a words <<<"${spoken[$i]}"
  word_starts=()
  for k in "${!words[@]}"; do
    speak_word "${words[$k]}" "$work/w$k.wav"
    word_starts+=("$at")
    at=$((at + $(samples_of "$work/w$k.wav")))
    parts+=("$work/w$k.wav")
    if ((k + 1 < ${#words[@]})); then
      sox_quiet -n -r "$rate" -c 1 "$work/gap$k.wav" trim 0 "$(pause_samples "$k")s"
      at=$((at + $(pause_samples "$k")))
      parts+=("$work/gap$k.wav")
    fi
  done
  sox_quiet "${parts[@]}" "$work/line$i.wav"
}

# The voice track: each line followed by silence up to the next line's start;
# the true word starts go to $work/words, a line of them per lyric line.
make_voice_track() {
  local parts=() i next length start_samples line_starts s
  : >"$work/words"
  for i in "${!spoken[@]}"; do
    speak_line "$i"
    next=${starts[$((i + 1))]:-$song_length}
    start_samples=$(awk -v s="${starts[$i]}" -v r="$rate" 'BEGIN { printf "%d", s * r + 0.5 }')
    length=$(awk -v a="$next" -v b="${starts[$i]}" -v r="$rate" 'BEGIN { printf "%d", (a - b) * r + 0.5 }')
    if (($(samples_of "$work/line$i.wav") >= length)); then
      echo "make-demo: line $((i + 1)) is longer than its $(seconds_of "$length") s" >&2
      exit 1
    fi
    line_starts=()
    for s in "${word_starts[@]}"; do line_starts+=("$(seconds_of $((start_samples + s)))"); done
    echo "${line_starts[*]}" >>"$work/words"
    sox_quiet "$work/line$i.wav" "$work/part$i.wav" pad 0 "${length}s" trim 0 "${length}s"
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
cp "$work/words" "$here/demo.words"
