#!/usr/bin/env bash
# Loads a backup made by backup.sh (a nodrex-YYYY-MM-DD-HHMMSS.sql.gz file) into the
# database, replacing the tables it holds. Asks first; --yes skips the question.
#
#   scripts/restore.sh [--yes] FILE
#
# The connection comes from the same variables backup.sh reads (NODREL_DB_SOCKET, or
# NODREL_DB_HOST and NODREL_DB_PORT; NODREL_DB_USER, NODREL_DB_NAME; the password in MYSQL_PWD).
# With none set it restores into Nodrel's private server, which runs while Nodrel is open.
# The database is created when the server does not have it yet. Run in a terminal, it shows how
# much of the file it has loaded as it goes.
set -euo pipefail

fallar() {
    echo "Error en la restauración: $*" >&2
    exit 1
}

confirmado=no
archivo=""
for argumento in "$@"; do
    case "$argumento" in
    --yes | -y) confirmado=si ;;
    -*) fallar "opción desconocida «$argumento». Uso: restore.sh [--yes] ARCHIVO" ;;
    *)
        [ -z "$archivo" ] || fallar "indique un solo archivo. Uso: restore.sh [--yes] ARCHIVO"
        archivo="$argumento"
        ;;
    esac
done
[ -n "$archivo" ] || fallar "falta el archivo de la copia. Uso: restore.sh [--yes] ARCHIVO"
if [ ! -f "$archivo" ] || [ ! -r "$archivo" ]; then
    fallar "no se puede leer el archivo «$archivo»."
fi
gzip -t -- "$archivo" 2>/dev/null || fallar "«$archivo» no es una copia comprimida válida."

# shellcheck source=scripts/conexion.sh
source "$(dirname "${BASH_SOURCE[0]}")/conexion.sh"

cliente="$(command -v mariadb || command -v mysql || true)"
[ -n "$cliente" ] || fallar "no se encontró el programa mariadb (paquete mariadb-client)."

if [ "$confirmado" != si ]; then
    echo "Se reemplazarán las tablas de la base de datos «$base» ($donde)" >&2
    echo "con el contenido de la copia «$archivo»." >&2
    seguir_o_cancelar "Restauración cancelada: la base de datos no se modificó."
fi

# --no-defaults: the machine's own client option files cannot redirect the restore.
sql=("$cliente" --no-defaults "${conexion[@]}" --default-character-set=utf8mb4)
nombre_sql="\`${base//\`/\`\`}\`"
"${sql[@]}" -e "CREATE DATABASE IF NOT EXISTS $nombre_sql CHARACTER SET utf8mb4" ||
    fallar "no se pudo conectar con el servidor o crear la base de datos «$base»."

# "850 KB", "12,3 MB".
tamano() {
    awk -v b="$1" 'BEGIN {
        if (b < 1048576) printf "%d KB", b / 1024
        else { s = sprintf("%.1f MB", b / 1048576); sub(/\./, ",", s); printf "%s", s } }'
}

# How far the load has gone: gzip reads the file through this script's descriptor 3, whose
# position the kernel shows in /proc. One line, rewritten twice a second.
avance() {
    local total posicion
    total="$(stat -c %s -- "$archivo")"
    while :; do
        posicion="$(awk '/^pos:/ {print $2}' "/proc/$$/fdinfo/3" 2>/dev/null || echo 0)"
        [ -n "$posicion" ] || posicion=0
        printf '\rRestaurando: %s de %s (%d %%)   ' "$(tamano "$posicion")" "$(tamano "$total")" \
            "$((total > 0 ? posicion * 100 / total : 100))" >&2
        sleep 0.5
    done
}

exec 3<"$archivo"
vigia=""
if [ -t 2 ] && [ -r "/proc/$$/fdinfo/3" ]; then
    avance &
    vigia=$!
fi
cargada=si
gzip -dc <&3 | "${sql[@]}" -- "$base" || cargada=no
if [ -n "$vigia" ]; then
    kill "$vigia" 2>/dev/null || true
    wait "$vigia" 2>/dev/null || true
    if [ "$cargada" = si ]; then
        total="$(tamano "$(stat -c %s -- "$archivo")")"
        printf '\rRestaurando: %s de %s (100 %%)   \n' "$total" "$total" >&2
    else
        printf '\n' >&2
    fi
fi
exec 3<&-
[ "$cargada" = si ] ||
    fallar "la copia no se cargó entera (mensaje del servidor arriba); revise la base de datos «$base»."
echo "Base de datos «$base» restaurada desde $archivo"
