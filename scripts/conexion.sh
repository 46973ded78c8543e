#!/usr/bin/env bash
# Shared by backup.sh, restore.sh and actualizar-base.sh (sourced, not run): which database to
# reach, from the variables Nodrel sets (NODREL_DB_SOCKET, or NODREL_DB_HOST and NODREL_DB_PORT;
# NODREL_DB_USER, NODREL_DB_NAME; the password in MYSQL_PWD) or, with none set, Nodrel's
# private server as this account's own user. Leaves the client options in the array `conexion`
# and a description in `donde`; seguir_o_cancelar asks before a change.

datos="${XDG_DATA_HOME:-$HOME/.local/share}/nodrel"

# Where Nodrel's private server listens: in its own folder or, when that path is too long for a
# unix socket, in a short folder under /tmp named after it (as Nodrel does).
socket_privado() {
    local carpeta="$datos/servidor"
    local socket="$carpeta/mysql.sock"
    if [ "$(printf %s "$socket" | wc -c)" -ge 100 ]; then
        socket="/tmp/nodrel-$(id -u)-$(printf %s "$carpeta" | sha1sum | cut -c1-12)/mysql.sock"
    fi
    printf %s "$socket"
}

base="${NODREL_DB_NAME:-nodrex}"
if [ -n "${NODREL_DB_USER:-}" ]; then
    usuario="$NODREL_DB_USER"
elif [ -z "${NODREL_DB_SOCKET:-}" ] && [ -z "${NODREL_DB_HOST:-}" ]; then
    # The private server lets in only this account's own system user, by the socket.
    usuario="$(id -un)"
else
    usuario=root
fi
conexion=(--user="$usuario")
if [ -n "${NODREL_DB_SOCKET:-}" ]; then
    conexion+=(--socket="$NODREL_DB_SOCKET")
    donde="$NODREL_DB_SOCKET"
elif [ -n "${NODREL_DB_HOST:-}" ]; then
    conexion+=(--host="$NODREL_DB_HOST" --port="${NODREL_DB_PORT:-3306}")
    donde="$NODREL_DB_HOST:${NODREL_DB_PORT:-3306}"
else
    conexion+=(--socket="$(socket_privado)")
    donde="el servidor privado de Nodrel"
fi

# Asks on the terminal whether to go on; anything but a yes prints the reason given and ends
# the script before it has changed anything.
seguir_o_cancelar() {
    printf "¿Continuar? (s/N) " >&2
    local respuesta=""
    read -r respuesta || true
    case "$respuesta" in
    s | S | si | SI | Si | sí | Sí | SÍ) ;;
    *)
        echo "$1" >&2
        exit 1
        ;;
    esac
}
