#!/usr/bin/env bash
# Nodrel's backup: a consistent dump of the database (one transaction, so a sale being saved
# meanwhile is either wholly in it or not at all), compressed, in a file named after the
# moment it was taken, in the backup folder; and a copy in the second folder (a removable
# disk) when one is set. Any failure ends with a message on stderr and a non-zero status, and
# no half-written file is left under a backup's name.
#
# Nodrel runs it from "Copia de Seguridad" with these variables set from its settings:
#   NODREL_DB_SOCKET             unix socket of the server (used instead of host and port)
#   NODREL_DB_HOST, NODREL_DB_PORT
#   NODREL_DB_USER, NODREL_DB_NAME
#   MYSQL_PWD                    the password, when there is one (never on a command line)
#   NODREL_BACKUP_DIR            where the dumps go
#   NODREL_BACKUP_DIR2           optional second folder that receives a copy
# Run by hand with none set, it backs up Nodrel's private server (Nodrel must be open) into
# ~/.local/share/nodrel/copias.
set -euo pipefail
# The dumps hold the users' password hashes: whatever this script makes is its owner's alone.
umask 077

fallar() {
    echo "Error en la copia de respaldo: $*" >&2
    exit 1
}

# shellcheck source=scripts/conexion.sh
source "$(dirname "${BASH_SOURCE[0]}")/conexion.sh"
carpeta="${NODREL_BACKUP_DIR:-$datos/copias}"
carpeta2="${NODREL_BACKUP_DIR2:-}"

volcador="$(command -v mariadb-dump || command -v mysqldump || true)"
[ -n "$volcador" ] || fallar "no se encontró el programa mariadb-dump (paquete mariadb-client)."
command -v gzip >/dev/null || fallar "no se encontró el programa gzip."

mkdir -p -- "$carpeta" 2>/dev/null || fallar "no se pudo crear la carpeta de copias «$carpeta»."
if [ ! -d "$carpeta" ] || [ ! -w "$carpeta" ]; then
    fallar "no se puede escribir en la carpeta de copias «$carpeta»."
fi

nombre="$base-$(date +%Y-%m-%d-%H%M%S)"
destino="$carpeta/$nombre.sql.gz"
# Two backups in the same second get different names.
n=1
while [ -e "$destino" ]; do
    n=$((n + 1))
    destino="$carpeta/$nombre-$n.sql.gz"
done

# Written under a temporary name in the same folder and renamed only once complete, so a
# file with a backup's name is always a whole backup. mktemp makes it readable by its owner
# only: the dump holds the users' password hashes.
temporal="$(mktemp -- "$carpeta/.copia-en-curso-XXXXXX")" ||
    fallar "no se pudo crear un archivo en la carpeta de copias «$carpeta»."
temporal2=""
limpiar() {
    rm -f -- "$temporal"
    [ -z "$temporal2" ] || rm -f -- "$temporal2"
}
trap limpiar EXIT
trap 'exit 1' INT TERM HUP

# --no-defaults: the machine's own client option files cannot redirect the dump.
if ! "$volcador" --no-defaults "${conexion[@]}" --single-transaction --routines \
    --default-character-set=utf8mb4 -- "$base" | gzip -c >"$temporal"; then
    fallar "no se pudo volcar la base de datos «$base» (mensaje del servidor arriba)."
fi
gzip -t -- "$temporal" 2>/dev/null || fallar "el archivo comprimido quedó dañado."
mv -- "$temporal" "$destino" || fallar "no se pudo guardar «$destino»."
echo "Copia guardada en $destino"

if [ -n "$carpeta2" ]; then
    mkdir -p -- "$carpeta2" 2>/dev/null ||
        fallar "la copia quedó en «$destino», pero no se pudo crear la segunda carpeta «$carpeta2» (¿está conectado el disco?)."
    temporal2="$(mktemp -- "$carpeta2/.copia-en-curso-XXXXXX" 2>/dev/null)" ||
        fallar "la copia quedó en «$destino», pero no se puede escribir en la segunda carpeta «$carpeta2» (¿está conectado el disco?)."
    if ! { cp -- "$destino" "$temporal2" && sync -- "$temporal2" &&
        mv -- "$temporal2" "$carpeta2/$(basename -- "$destino")"; }; then
        fallar "la copia quedó en «$destino», pero no se pudo copiar a «$carpeta2»."
    fi
    echo "Copia guardada también en $carpeta2/$(basename -- "$destino")"
fi
