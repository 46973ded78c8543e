#!/usr/bin/env bash
# Upgrades a database made by the shop's previous program, as Nodrel's "Actualizar la base de
# datos" does, for a shop whose database lives on a shared server:
#
#   1. a backup with backup.sh (nothing is changed when it fails);
#   2. one ALTER TABLE for each of the six tables that needs it: InnoDB (a sale or a delivery
#      is saved whole or not at all), utf8mb4 (every character of latin1 text kept, € too),
#      and usuarios.pass widened to hold a password hash.
#
# Numbers, money, dates, ids and AUTO_INCREMENT stay as they are: each table's rows (a checksum
# of every column) and next id are compared before and after its statement. A table that
# already has all of this is left alone, so a second run changes nothing.
#
#   scripts/actualizar-base.sh [--yes]
#
# The connection comes from the variables backup.sh reads (NODREL_DB_SOCKET, or NODREL_DB_HOST
# and NODREL_DB_PORT; NODREL_DB_USER, NODREL_DB_NAME; the password in MYSQL_PWD), and the backup
# goes where backup.sh puts it (NODREL_BACKUP_DIR). It asks before changing anything; --yes
# skips the question. A user without the right to alter the tables gets the statements a
# database administrator must run, and nothing is changed.
set -euo pipefail
umask 077

fallar() {
    echo "Error en la actualización: $*" >&2
    exit 1
}

confirmado=no
for argumento in "$@"; do
    case "$argumento" in
    --yes | -y) confirmado=si ;;
    *) fallar "opción desconocida «$argumento». Uso: actualizar-base.sh [--yes]" ;;
    esac
done

carpeta_scripts="$(dirname "${BASH_SOURCE[0]}")"
# shellcheck source=scripts/conexion.sh
source "$carpeta_scripts/conexion.sh"

cliente="$(command -v mariadb || command -v mysql || true)"
[ -n "$cliente" ] || fallar "no se encontró el programa mariadb (paquete mariadb-client)."

# --no-defaults: the machine's own client option files cannot redirect the upgrade.
sql=("$cliente" --no-defaults "${conexion[@]}" --default-character-set=utf8mb4 --batch
    --skip-column-names --database="$base")
# As Nodrel's own connection: strict, with the zero date of old orders allowed; a workstation
# in the middle of a sale is waited for a minute, not for ever.
sesion="SET SESSION sql_mode='STRICT_ALL_TABLES,ERROR_FOR_DIVISION_BY_ZERO,NO_ENGINE_SUBSTITUTION';
SET SESSION lock_wait_timeout=60;"

consultar() {
    "${sql[@]}" -e "$sesion $1"
}

version="$(consultar "SELECT VERSION()")" ||
    fallar "no se pudo conectar con la base de datos «$base» ($donde)."
# MySQL 8 answers information_schema from a cache of up to a day; MariaDB has no such setting.
case "$version" in
*MariaDB*) ;;
*) sesion="$sesion SET SESSION information_schema_stats_expiry=0;" ;;
esac

tablas=(ordenes reparaciones articulos ventas ventaxarticulo usuarios)
largo_hash=127 # the longest password hash libsodium writes

encontradas="$(consultar "SELECT LOWER(TABLE_NAME), ENGINE, TABLE_COLLATION
    FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() AND TABLE_TYPE = 'BASE TABLE'
    AND TABLE_NAME IN ('ordenes', 'reparaciones', 'articulos', 'ventas', 'ventaxarticulo',
    'usuarios')")" || fallar "no se pudieron leer las tablas de la base de datos «$base»."
declare -A motor juego
while IFS=$'\t' read -r tabla motor_tabla cotejamiento; do
    [ -n "$tabla" ] || continue
    motor[$tabla]="$motor_tabla"
    # The collation names the character set: latin1_swedish_ci.
    juego[$tabla]="${cotejamiento%%_*}"
done <<<"$encontradas"

faltan=()
for tabla in "${tablas[@]}"; do
    [ -n "${motor[$tabla]:-}" ] || faltan+=("$tabla")
done
[ ${#faltan[@]} -eq 0 ] ||
    fallar "a la base de datos «$base» le faltan las tablas: ${faltan[*]}. No se cambió nada."

clave="$(consultar "SELECT DATA_TYPE, CHARACTER_MAXIMUM_LENGTH, IS_NULLABLE
    FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE()
    AND TABLE_NAME = 'usuarios' AND COLUMN_NAME = 'pass'")"
[ -n "$clave" ] || fallar "a la tabla «usuarios» le falta la columna «pass». No se cambió nada."
IFS=$'\t' read -r clave_tipo clave_largo clave_nula <<<"$clave"

juego_nuevo="CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci"
pasos_tablas=()
pasos_sentencias=()
for tabla in "${tablas[@]}"; do
    partes=()
    # An old MyISAM table may have been made ROW_FORMAT=FIXED, which InnoDB refuses.
    [ "${motor[$tabla],,}" = innodb ] || partes+=("ENGINE=InnoDB" "ROW_FORMAT=DEFAULT")
    [ "${juego[$tabla],,}" = utf8mb4 ] || partes+=("CONVERT TO $juego_nuevo")
    if [ "$tabla" = usuarios ] && [[ "${clave_tipo,,}" == *char ]] &&
        [ "$clave_largo" -lt "$largo_hash" ]; then
        if [ "$clave_nula" = YES ]; then
            partes+=("MODIFY pass VARCHAR(255) $juego_nuevo NULL")
        else
            partes+=("MODIFY pass VARCHAR(255) $juego_nuevo NOT NULL DEFAULT ''")
        fi
    fi
    if [ ${#partes[@]} -gt 0 ]; then
        pasos_tablas+=("$tabla")
        sentencia="ALTER TABLE $tabla ${partes[0]}"
        for parte in "${partes[@]:1}"; do
            sentencia="$sentencia, $parte"
        done
        pasos_sentencias+=("$sentencia")
    fi
done

if [ ${#pasos_tablas[@]} -eq 0 ]; then
    echo "La base de datos «$base» ($donde) ya está actualizada: no hay nada que cambiar."
    exit 0
fi

sentencias_sql() {
    echo "USE \`${base//\`/\`\`}\`;"
    for sentencia in "${pasos_sentencias[@]}"; do
        echo "$sentencia;"
    done
}

# Without the right to alter the tables nothing is done, not even the backup.
permisos="$(consultar "SET @u = CURRENT_USER();
    SET @yo = CONCAT('''', LEFT(@u, CHAR_LENGTH(@u) - CHAR_LENGTH(SUBSTRING_INDEX(@u, '@', -1)) - 1),
        '''@''', SUBSTRING_INDEX(@u, '@', -1), '''');
    SELECT @yo;
    SELECT '-' FROM information_schema.USER_PRIVILEGES
        WHERE GRANTEE = @yo AND PRIVILEGE_TYPE = 'ALTER'
    UNION ALL SELECT '-' FROM information_schema.SCHEMA_PRIVILEGES
        WHERE GRANTEE = @yo AND PRIVILEGE_TYPE = 'ALTER' AND DATABASE() LIKE TABLE_SCHEMA
    UNION ALL SELECT LOWER(TABLE_NAME) FROM information_schema.TABLE_PRIVILEGES
        WHERE GRANTEE = @yo AND PRIVILEGE_TYPE = 'ALTER' AND TABLE_SCHEMA = DATABASE()")" ||
    fallar "no se pudieron leer los permisos del usuario «$usuario»."
yo="$(head -n 1 <<<"$permisos")"
permitidas="$(tail -n +2 <<<"$permisos")"
if ! grep -qx -- - <<<"$permitidas"; then
    sin_permiso=()
    for tabla in "${pasos_tablas[@]}"; do
        grep -qx -- "$tabla" <<<"$permitidas" || sin_permiso+=("$tabla")
    done
    if [ ${#sin_permiso[@]} -gt 0 ]; then
        {
            echo "El usuario $yo de la base de datos no tiene permiso para modificar tablas"
            echo "(ALTER) en ${sin_permiso[*]}, así que no se cambió nada. Un administrador de la"
            echo "base de datos debe ejecutar estas sentencias:"
            echo
            sentencias_sql
        } >&2
        exit 2
    fi
fi

echo "Se actualizará la base de datos «$base» ($donde) con estas sentencias,"
echo "después de hacer una copia de respaldo:"
echo
sentencias_sql
echo
if [ "$confirmado" != si ]; then
    seguir_o_cancelar "Actualización cancelada: no se cambió nada."
fi

echo "Haciendo la copia de respaldo..."
salida_copia="$(bash "$carpeta_scripts/backup.sh")" ||
    fallar "la copia de respaldo no se completó (su mensaje arriba); no se cambió nada en la base de datos."
echo "$salida_copia"
archivo_copia="$(sed -n 's/^Copia guardada en //p' <<<"$salida_copia" | head -n 1)"

# Rows and next id of a table: a checksum of every column of every row, texts compared as
# characters (latin1 before, utf8mb4 after).
huella() {
    local columnas
    columnas="$(consultar "SET SESSION group_concat_max_len = 1000000;
        SELECT GROUP_CONCAT(CONCAT('CONVERT(QUOTE(\`', REPLACE(COLUMN_NAME, '\`', '\`\`'),
            '\`) USING utf8mb4)') ORDER BY ORDINAL_POSITION SEPARATOR ', ')
        FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = '$1'")"
    consultar "SELECT COUNT(*), COALESCE(SUM(CRC32(CONCAT_WS('|', $columnas))), 0),
        (SELECT AUTO_INCREMENT FROM information_schema.TABLES
            WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = '$1') FROM \`$1\`"
}

total=${#pasos_tablas[@]}
for i in "${!pasos_tablas[@]}"; do
    tabla="${pasos_tablas[$i]}"
    echo "Tabla «$tabla» ($((i + 1)) de $total)..."
    antes="$(huella "$tabla")" || fallar "no se pudo leer la tabla «$tabla»."
    consultar "${pasos_sentencias[$i]}" ||
        fallar "no se pudo actualizar la tabla «$tabla» (mensaje del servidor arriba). Las tablas anteriores quedaron actualizadas, con sus datos intactos; puede volver a ejecutar este script y seguirá desde donde quedó. La copia de respaldo es ${archivo_copia:-la de la carpeta de copias}."
    despues="$(huella "$tabla")" || fallar "no se pudo leer la tabla «$tabla»."
    if [ "$antes" != "$despues" ]; then
        fallar "la tabla «$tabla» no quedó igual después de convertirla (antes: $antes; después: $despues). Restaure la copia ${archivo_copia:-de la carpeta de copias} con scripts/restore.sh."
    fi
    echo "    actualizada, $(cut -f1 <<<"$despues") filas sin cambios."
done

echo "Base de datos «$base» actualizada."
if [ -n "$archivo_copia" ]; then
    echo "Para deshacerlo: scripts/restore.sh $archivo_copia"
fi
