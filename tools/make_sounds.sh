#!/usr/bin/env bash
# Makes the built-in sounds (shots, crowd, music, finals tones, 25 m cues) from
# synthesised noise and tones, so that none has to be downloaded. The output is
# committed under assets/sounds/; run again after changing a recipe here.
# Needs sox. Mono, 22.05 kHz, 16-bit WAV; sox runs in repeatable mode, so the
# same recipe gives the same noise.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${root}/assets/sounds"
work="$(mktemp -d)"
trap 'rm -rf "${work}"' EXIT

fmt=(-r 22050 -c 1 -b 16)
make() { sox -R -n "${fmt[@]}" "$@"; }

mkdir -p "${out}/shots" "${out}/crowd" "${out}/music" "${out}/finals" "${out}/cues"

# Shots: a short band-limited crack with a fast decay. Pistol cracks sit
# higher and shorter than rifle cracks; far shots are duller, softer and carry
# a short echo. Each variant shifts the band and the length a little.
shot() { # name centre width length
    make "${out}/shots/$1.wav" synth "$4" whitenoise band "$2" "$3" \
        fade q 0.001 "$4" "$(echo "$4 - 0.02" | bc)" norm -1
}
far_shot() { # name centre width length
    make "${out}/shots/$1.wav" synth "$4" brownnoise lowpass "$2" band "$2" "$3" \
        fade q 0.004 "$4" "$(echo "$4 - 0.04" | bc)" reverb 30 50 40 norm -6
}
shot ap_shot_v1 2400 1400 0.22
shot ap_shot_v2 2700 1500 0.20
shot ap_shot_v3 2200 1300 0.24
shot ap_shot_v4 3000 1600 0.19
far_shot ap_shot_far_v1 900 600 0.40
far_shot ap_shot_far_v2 1000 650 0.38
far_shot ap_shot_far_v3 850 550 0.42
far_shot ap_shot_far_v4 1100 700 0.36
shot ar_shot_v1 1500 1100 0.28
shot ar_shot_v2 1700 1200 0.26
shot ar_shot_v3 1400 1000 0.30
shot ar_shot_v4 1900 1300 0.25
far_shot ar_shot_far_v1 650 500 0.46
far_shot ar_shot_far_v2 720 520 0.44
far_shot ar_shot_far_v3 600 450 0.48
far_shot ar_shot_far_v4 780 560 0.42

# Crowd: pink noise in the voice band with a slow swell and a clapping tremolo.
make "${out}/crowd/real_cheer_long.wav" synth 2.5 pinknoise band 1100 1400 \
    tremolo 7 35 fade h 0.5 2.5 0.9 norm -3
make "${out}/crowd/real_cheer_short.wav" synth 1.2 pinknoise band 1200 1500 \
    tremolo 7 35 fade h 0.2 1.2 0.5 norm -3
make "${out}/crowd/real_applause.wav" synth 2.0 whitenoise band 2200 1800 \
    tremolo 11 70 fade h 0.3 2.0 0.7 norm -4

# Break music: four short plucked phrases, one per track.
phrase() { # name bpm-note-length notes...
    local name="$1" length="$2"
    shift 2
    local parts=()
    local i=0
    for note in "$@"; do
        make "${work}/${name}_${i}.wav" synth "${length}" pluck "${note}" fade q 0.005 "${length}" 0.08
        parts+=("${work}/${name}_${i}.wav")
        i=$((i + 1))
    done
    sox "${parts[@]}" "${out}/music/${name}.wav" norm -3
}
phrase break_track_1 0.32 C4 E4 G4 C5 G4 E4 C4 G3 A3 C4 E4 A4 E4 C4
phrase break_track_2 0.28 D4 F4 A4 D5 A4 F4 D4 A3 G3 B3 D4 G4 D4 B3
phrase break_track_3 0.36 E4 G4 B4 E5 B4 G4 E4 B3 C4 E4 G4 C5
phrase break_track_4 0.30 F4 A4 C5 F5 C5 A4 G4 E4 C4 E4 G4 C5 G4 E4

# Finals tones.
make "${out}/finals/tone_start.wav" synth 0.6 sine 880 fade q 0.01 0.6 0.08 norm -3
make "${out}/finals/tone_stop.wav" synth 0.9 sine 440 fade q 0.01 0.9 0.15 norm -3
make "${out}/finals/tone_warning.wav" synth 0.25 sine 660 fade q 0.01 0.25 0.05 pad 0 0.1 repeat 2 norm -3

# 25 m start and stop cues: a short high beep and a longer low one.
make "${out}/cues/start_beep.wav" synth 0.25 sine 1200 fade q 0.005 0.25 0.03 norm -1
make "${out}/cues/stop_beep.wav" synth 0.6 sine 520 fade q 0.005 0.6 0.08 norm -1

# The resource list, in file order.
{
    echo '<!DOCTYPE RCC>'
    echo '<RCC version="1.0">'
    echo '  <qresource prefix="/sounds">'
    (cd "${out}" && find . -name '*.wav' | sed 's|^\./||' | LC_ALL=C sort | while read -r f; do
        echo "    <file>${f}</file>"
    done)
    echo '  </qresource>'
    echo '</RCC>'
} >"${out}/sounds.qrc"
