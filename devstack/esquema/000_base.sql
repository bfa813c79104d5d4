-- Base común del esquema del devstack.
CREATE TABLE IF NOT EXISTS devstack_esquema (
    clave text PRIMARY KEY,
    valor text NOT NULL
);
INSERT INTO devstack_esquema (clave, valor) VALUES ('version', '1')
    ON CONFLICT (clave) DO UPDATE SET valor = EXCLUDED.valor;
