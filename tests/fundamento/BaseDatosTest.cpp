/*
 * Checks the shared test database: a write and read through a new table, the schema version row,
 * and the name of the connected database.
 */
#include "BaseDatosPrueba.h"

#include <gtest/gtest.h>

TEST(BaseDatosPrueba, CreaTablaEscribeYLeeUnaFila)
{
    auto& base = BaseDatosPrueba::instancia();
    // There is no IF NOT EXISTS, so the table must not exist when this runs.
    base.ejecutar(
        "CREATE TABLE prueba_fundamento (id serial PRIMARY KEY, nombre text NOT NULL, valor numeric)");
    // Parameters and results travel as text, so the numeric is compared as "2.5".
    base.consultar("INSERT INTO prueba_fundamento (nombre, valor) VALUES ($1, $2) RETURNING id",
                   {"Cámara ñ", "2.5"});
    const auto filas =
        base.consultar("SELECT nombre, valor FROM prueba_fundamento WHERE nombre = $1", {"Cámara ñ"});
    ASSERT_EQ(filas.size(), 1u);
    EXPECT_EQ(filas[0][0], "Cámara ñ");
    EXPECT_EQ(filas[0][1], "2.5");
}

TEST(BaseDatosPrueba, TieneElEsquemaDelDevstack)
{
    const auto filas =
        BaseDatosPrueba::instancia().consultar("SELECT valor FROM devstack_esquema WHERE clave = 'version'");
    ASSERT_EQ(filas.size(), 1u);
}

TEST(BaseDatosPrueba, CadaProcesoTieneSuPropiaBase)
{
    const auto& base = BaseDatosPrueba::instancia();
    // Searching backwards from position 0 can only match at the start: a prefix check.
    EXPECT_EQ(base.nombre().rfind("prueba_", 0), 0u);
    const auto filas = BaseDatosPrueba::instancia().consultar("SELECT current_database()");
    EXPECT_EQ(filas.at(0).at(0), base.nombre());
}
