#!/usr/bin/env bash
# Pictures of every screen of Nodrel, for the README: opens each screen on the demonstration
# shop under a virtual X server and saves it as PNG, and prints each document to PDF and keeps
# the picture of its first page. Works in a private server and settings of its own: the
# account's data are not touched.
#
#   scripts/capturas.sh [--programa RUTA] [--papel blanco|preimpreso] [CARPETA]
#
# CARPETA is where the pictures go (docs/capturas by default). Without --programa the helper
# program is built in build/ first. With QT_QPA_PLATFORM set (offscreen, say) that platform is
# used instead of a virtual X server.
set -euo pipefail

fallar() {
    echo "Error en las capturas: $*" >&2
    exit 1
}

raiz="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
programa=""
papel=blanco
carpeta="$raiz/docs/capturas"
while [ $# -gt 0 ]; do
    case "$1" in
    --programa)
        [ $# -ge 2 ] || fallar "falta la ruta después de --programa."
        programa="$2"
        shift 2
        ;;
    --papel)
        [ $# -ge 2 ] || fallar "falta blanco o preimpreso después de --papel."
        papel="$2"
        shift 2
        ;;
    -*) fallar "opción desconocida «$1». Uso: capturas.sh [--programa RUTA] [--papel blanco|preimpreso] [CARPETA]" ;;
    *)
        carpeta="$1"
        shift
        ;;
    esac
done

if [ -z "$programa" ]; then
    bash "$raiz/scripts/setup.sh"
    cmake -S "$raiz" -B "$raiz/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build "$raiz/build" -j"$(nproc)" --target capturas >/dev/null
    programa="$raiz/build/tools/capturas"
fi
[ -x "$programa" ] || fallar "no se encontró el programa de capturas «$programa»."
command -v pdftoppm >/dev/null || fallar "no se encontró pdftoppm (paquete poppler-utils)."

trabajo="$(mktemp -d "${TMPDIR:-/tmp}/nodrel-capturas-XXXXXX")"
trap 'rm -rf -- "$trabajo"' EXIT
mkdir -p -- "$carpeta" || fallar "no se pudo crear la carpeta «$carpeta»."

# Every step has a deadline: the screens open in seconds, a document page converts in less.
if [ -z "${QT_QPA_PLATFORM:-}" ] && command -v xvfb-run >/dev/null; then
    timeout 300 xvfb-run -a -s "-screen 0 1280x1024x24" \
        "$programa" "$trabajo/png" "$trabajo/pdf" "$papel" ||
        fallar "el programa de capturas terminó con el código $?."
else
    QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" timeout 300 \
        "$programa" "$trabajo/png" "$trabajo/pdf" "$papel" ||
        fallar "el programa de capturas terminó con el código $?."
fi

# The first page of each document, at a size that reads on screen.
for documento in ticket recibo faltantes caja; do
    pdf="$(find "$trabajo/pdf/$documento" -name '*.pdf' 2>/dev/null | sort | head -n 1)"
    [ -n "$pdf" ] || fallar "no se imprimió el documento «$documento»."
    timeout 60 pdftoppm -png -gray -r 60 -f 1 -l 1 -singlefile -- "$pdf" \
        "$trabajo/png/documento-$documento" ||
        fallar "no se pudo convertir «$pdf» en imagen."
done

cp -- "$trabajo"/png/*.png "$carpeta/"
echo "Capturas guardadas en $carpeta"
