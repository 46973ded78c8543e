#!/usr/bin/env bash
# Loads a backup made by backup.sh (a nodrex-YYYY-MM-DD-HHMMSS.sql.gz file) into the
# database, replacing the tables it holds. Asks first; --yes skips the question.
#
#   scripts/restore.sh [--yes] FILE
#
# The connection comes from the same variables backup.sh reads (NODREL_DB_SOCKET, or
# NODREL_DB_HOST and NODREL_DB_PORT; NODREL_DB_USER, NODREL_DB_NAME; the password in MYSQL_PWD).
# With none set it restores into Nodrel's private server, which runs while Nodrel is open.
# The database is created when the server does not have it yet.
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
    printf "¿Continuar? (s/N) " >&2
    respuesta=""
    read -r respuesta || true
    case "$respuesta" in
    s | S | si | SI | Si | sí | Sí | SÍ) ;;
    *)
        echo "Restauración cancelada: la base de datos no se modificó." >&2
        exit 1
        ;;
    esac
fi

# --no-defaults: the machine's own client option files cannot redirect the restore.
sql=("$cliente" --no-defaults "${conexion[@]}" --default-character-set=utf8mb4)
nombre_sql="\`${base//\`/\`\`}\`"
"${sql[@]}" -e "CREATE DATABASE IF NOT EXISTS $nombre_sql CHARACTER SET utf8mb4" ||
    fallar "no se pudo conectar con el servidor o crear la base de datos «$base»."
if ! gzip -dc -- "$archivo" | "${sql[@]}" -- "$base"; then
    fallar "la copia no se cargó entera (mensaje del servidor arriba); revise la base de datos «$base»."
fi
echo "Base de datos «$base» restaurada desde $archivo"
