#!/usr/bin/env bash
# yanitor-bilgi's commands, run as a user runs them and without a display:
# exit statuses 0, 1 and 2, the summary on stdout, the Turkish message on
# stderr, and the knowledge base byte for byte as it was after every failure
# and after --deneme.
#
#   tests/command_line_test.sh path/to/yanitor-bilgi
set -u

bilgi=$(realpath "$1")
klasor=$(mktemp -d)
trap 'chmod -R u+w "$klasor"; rm -rf "$klasor"' EXIT
cd "$klasor" || exit 1
unset DISPLAY WAYLAND_DISPLAY

hatalar=0
hata() {
    echo "FAIL: $*" >&2
    hatalar=$((hatalar + 1))
}

# calistir EXPECTED_STATUS ARGS...: runs it, output in out.txt and err.txt.
calistir() {
    local beklenen=$1
    shift
    "$bilgi" "$@" >out.txt 2>err.txt </dev/null
    local durum=$?
    [ "$durum" -eq "$beklenen" ] || hata "yanitor-bilgi $* exited $durum, not $beklenen ($(cat err.txt))"
}
icerir() {  # icerir FILE TEXT
    grep -qF -- "$2" "$1" || hata "$1 lacks '$2': $(cat "$1")"
}
bos() {
    [ ! -s "$1" ] || hata "$1 is not empty: $(cat "$1")"
}
# degismedi: the knowledge base is what onceki.json holds, byte for byte.
degismedi() {
    cmp -s veritabani.json onceki.json || hata "veritabani.json changed after: $*"
}

# --- usage -----------------------------------------------------------------
calistir 2 bilinmeyen
icerir err.txt "Kullanım:"
bos out.txt
calistir 2 ice-aktar
calistir 2 ice-aktar a.csv b.csv
calistir 2 disa-aktar a.csv --deneme
calistir 2 ice-aktar a.csv --bilinmeyen
calistir 0 --yardim
icerir out.txt "yanitor-bilgi ice-aktar DOSYA"

# --- no knowledge base yet: failures and --deneme create none ----------------
printf 'soru;cevap\r\nBaşkent?;Ankara\r\n"iki\r\nsatır";"""tırnak"""\r\n;boş\r\n' >a.csv
calistir 1 ice-aktar yok.csv
icerir err.txt "İçe aktarılamadı: $klasor/yok.csv okunamadı: "
bos out.txt
[ ! -e veritabani.json ] || hata "a failed import created veritabani.json"
calistir 0 ice-aktar a.csv --deneme
[ "$(head -n 1 out.txt)" = "3 satır okundu: 2 yeni çift eklenecek, 1 satır okunamadı (satır 5)" ] ||
    hata "summary: $(cat out.txt)"
icerir out.txt "kodlama: UTF-8"
[ ! -e veritabani.json ] || hata "--deneme created veritabani.json"
calistir 1 disa-aktar disa.csv
icerir err.txt "Dışa aktarılamadı: "
[ ! -e veritabani.json ] && [ ! -e disa.csv ] || hata "a failed export created a file"

# --- an import, then one that finds everything there ------------------------
calistir 0 ice-aktar a.csv
[ "$(head -n 1 out.txt)" = "3 satır okundu: 2 yeni çift eklenecek, 1 satır okunamadı (satır 5)" ] ||
    hata "summary: $(cat out.txt)"
icerir out.txt "2 yeni çift eklendi: $klasor/veritabani.json"
bos err.txt
icerir veritabani.json '"soru": "Ba\u015fkent?"'
icerir veritabani.json '"cevap": "\"t\u0131rnak\""'
cp veritabani.json onceki.json
calistir 0 ice-aktar a.csv
[ "$(head -n 1 out.txt)" = "3 satır okundu: yeni çift yok, 2 zaten var, 1 satır okunamadı (satır 5)" ] ||
    hata "summary: $(cat out.txt)"
degismedi "an import with nothing new"

# --- every failure and --deneme leave it byte for byte ----------------------
printf 'Yeni;Çift\n' >b.csv
calistir 0 ice-aktar b.csv --deneme
degismedi "--deneme"
calistir 1 ice-aktar yok.csv
degismedi "a missing file"
printf 'tek sütun\n' >c.csv
calistir 1 ice-aktar c.csv
icerir err.txt "okunabilir bir soru-cevap çifti yok"
degismedi "a file with nothing readable"
printf '{"sorular": [' >d.json
calistir 1 ice-aktar d.json
icerir err.txt "geçerli bir JSON değil"
degismedi "a broken JSON file"
mkdir klasor.csv
calistir 1 ice-aktar klasor.csv
degismedi "a folder"
chmod 444 veritabani.json
calistir 1 ice-aktar b.csv
icerir err.txt "İçe aktarılamadı: "
bos out.txt
degismedi "a read-only knowledge base"
chmod 644 veritabani.json
cp veritabani.json bozuk.json
printf '{"sorular": [' >veritabani.json
cp veritabani.json onceki.json
calistir 1 ice-aktar b.csv
icerir err.txt "geçerli bir JSON değil"
degismedi "an unreadable knowledge base"
calistir 1 disa-aktar disa.csv
degismedi "an export of an unreadable knowledge base"
cp bozuk.json veritabani.json
cp veritabani.json onceki.json

# --- export --------------------------------------------------------------------
calistir 0 disa-aktar disa.csv
icerir out.txt "2 kayıt dışa aktarıldı: $klasor/disa.csv"
printf '\xEF\xBB\xBFsoru;cevap\r\nBaşkent?;Ankara\r\n"iki\r\nsatır";"""tırnak"""\r\n' >beklenen.csv
cmp -s disa.csv beklenen.csv || hata "disa.csv: $(od -c disa.csv | head)"
degismedi "an export"
calistir 0 disa-aktar disa.tsv
printf 'soru\tcevap\r\nBaşkent?\tAnkara\r\n"iki\r\nsatır"\t"""tırnak"""\r\n' >beklenen.tsv
cmp -s disa.tsv beklenen.tsv || hata "disa.tsv: $(od -c disa.tsv | head)"
calistir 0 disa-aktar disa.json
cmp -s disa.json veritabani.json || hata "disa.json is not the knowledge base's written form"
calistir 1 disa-aktar yok/disa.csv
icerir err.txt "Dışa aktarılamadı: $klasor/yok/disa.csv yazılamadı: "
degismedi "an export into a missing folder"

# The export imported into an empty knowledge base gives the same file.
mkdir bos && cd bos || exit 1
for ad in disa.csv disa.tsv disa.json; do
    rm -f veritabani.json
    calistir 0 ice-aktar "../$ad"
    cmp -s veritabani.json ../veritabani.json || hata "$ad imported into an empty knowledge base differs"
done
cd ..

if [ "$hatalar" -ne 0 ]; then
    echo "$hatalar check(s) failed" >&2
    exit 1
fi
echo "command line: all checks passed"
