-- Nodrel database: six tables, columns in the order the program's INSERT statements rely on,
-- and the tables Nodrel keeps beside them (the shop's old program never reads those).
-- Safe to run on an existing database: it creates only what is missing.

CREATE TABLE IF NOT EXISTS ordenes (
    id INT NOT NULL AUTO_INCREMENT,
    norden INT NOT NULL DEFAULT 0,
    apellido VARCHAR(255) NOT NULL DEFAULT '',
    domicilio VARCHAR(255) NOT NULL DEFAULT '',
    localidad VARCHAR(255) NOT NULL DEFAULT '',
    telefono VARCHAR(255) NOT NULL DEFAULT '',
    marca VARCHAR(255) NOT NULL DEFAULT '',
    tipomaquina VARCHAR(255) NOT NULL DEFAULT '',
    n_maquina VARCHAR(255) NOT NULL DEFAULT '',
    n_suplemento VARCHAR(255) NOT NULL DEFAULT '',
    reparacion TEXT,
    observaciones TEXT,
    fecharecepcion DATE,
    fechaentrega DATE,
    fecharetiro DATE,
    tapa TINYINT NOT NULL DEFAULT 0,
    base TINYINT NOT NULL DEFAULT 0,
    brazo TINYINT NOT NULL DEFAULT 0,
    bobina TINYINT NOT NULL DEFAULT 0,
    mueble TINYINT NOT NULL DEFAULT 0,
    disco TINYINT NOT NULL DEFAULT 0,
    lampara TINYINT NOT NULL DEFAULT 0,
    reostato TINYINT NOT NULL DEFAULT 0,
    prensatela TINYINT NOT NULL DEFAULT 0,
    carretelillos TINYINT NOT NULL DEFAULT 0,
    funda TINYINT NOT NULL DEFAULT 0,
    chapa TINYINT NOT NULL DEFAULT 0,
    precio DECIMAL(12,2) NOT NULL DEFAULT 0,
    estado VARCHAR(20) NOT NULL DEFAULT '',
    prioridad VARCHAR(20) NOT NULL DEFAULT '',
    PRIMARY KEY (id),
    KEY ordenes_norden (norden),
    KEY ordenes_apellido (apellido),
    KEY ordenes_estado (estado),
    KEY ordenes_fecharecepcion (fecharecepcion)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS reparaciones (
    id INT NOT NULL AUTO_INCREMENT,
    norden INT NOT NULL DEFAULT 0,
    fecha DATE,
    precio DECIMAL(12,2) NOT NULL DEFAULT 0,
    mano_obra DECIMAL(12,2) NOT NULL DEFAULT 0,
    estado VARCHAR(20) NOT NULL DEFAULT '',
    PRIMARY KEY (id),
    KEY reparaciones_norden (norden),
    KEY reparaciones_fecha (fecha)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS articulos (
    id INT NOT NULL AUTO_INCREMENT,
    codigo BIGINT NOT NULL DEFAULT 0,
    nombre VARCHAR(255) NOT NULL DEFAULT '',
    preciocto DECIMAL(12,2) NOT NULL DEFAULT 0,
    preciovta DECIMAL(12,2) NOT NULL DEFAULT 0,
    stock INT NOT NULL DEFAULT 0,
    stockmin INT NOT NULL DEFAULT 0,
    PRIMARY KEY (id),
    KEY articulos_codigo (codigo),
    KEY articulos_nombre (nombre),
    KEY articulos_stock (stock)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS ventas (
    id INT NOT NULL AUTO_INCREMENT,
    fecha DATE,
    importe DECIMAL(12,2) NOT NULL DEFAULT 0,
    PRIMARY KEY (id),
    KEY ventas_fecha (fecha)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS ventaxarticulo (
    id INT NOT NULL AUTO_INCREMENT,
    id_venta INT NOT NULL DEFAULT 0,
    id_articulo INT NOT NULL DEFAULT 0,
    cantidad INT NOT NULL DEFAULT 0,
    PRIMARY KEY (id),
    KEY ventaxarticulo_venta (id_venta),
    KEY ventaxarticulo_articulo (id_articulo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS usuarios (
    id INT NOT NULL AUTO_INCREMENT,
    nombre VARCHAR(255) NOT NULL DEFAULT '',
    pass VARCHAR(255) NOT NULL DEFAULT '',
    tipo VARCHAR(50),
    PRIMARY KEY (id),
    KEY usuarios_nombre (nombre)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- One row for every change Nodrel makes to articulos.stock, written in the same transaction as
-- the change. The part's code, name and sale price are copied as they were, so a later rename
-- or deletion keeps the history readable. operacion is the key the workstation made before its
-- first try: a retry after a lost answer finds its rows instead of applying the change again.
CREATE TABLE IF NOT EXISTS movimientos_stock (
    id BIGINT NOT NULL AUTO_INCREMENT,
    operacion CHAR(36) NOT NULL,
    id_articulo INT NOT NULL,
    codigo BIGINT,
    nombre VARCHAR(255),
    preciovta DECIMAL(12,2),
    cantidad INT NOT NULL,
    tipo VARCHAR(20) NOT NULL,
    documento VARCHAR(64) NOT NULL DEFAULT '',
    equipo VARCHAR(255) NOT NULL DEFAULT '',
    usuario VARCHAR(255) NOT NULL DEFAULT '',
    fecha DATETIME NOT NULL,
    stock_despues INT,
    PRIMARY KEY (id),
    UNIQUE KEY movimientos_stock_operacion (operacion, id_articulo),
    KEY movimientos_stock_articulo (id_articulo, id),
    KEY movimientos_stock_documento (documento)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- The sales and repairs a screen has open and has taken units for: a row from the first unit
-- taken until the sale is saved or the repair finished. A row still here at the next start of
-- its workstation belongs to a screen that ended without finishing: its units go back to stock.
CREATE TABLE IF NOT EXISTS documentos_stock (
    documento CHAR(36) NOT NULL,
    equipo VARCHAR(255) NOT NULL DEFAULT '',
    usuario VARCHAR(255) NOT NULL DEFAULT '',
    pantalla VARCHAR(20) NOT NULL,
    abierto DATETIME NOT NULL,
    -- The journal row that opened it: a document closed by a save and opened again by later
    -- picks on the same screen counts only what came after.
    desde BIGINT NOT NULL DEFAULT 0,
    PRIMARY KEY (documento),
    KEY documentos_stock_equipo (equipo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
