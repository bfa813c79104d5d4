#pragma once

#include <QString>

#include <libpq-fe.h>

#include <memory>
#include <string>
#include <vector>

// Base de datos propia de este proceso de pruebas en el clúster compartido (VELMORA_PG_HOST y
// VELMORA_PG_PUERTO, puestos por ./scripts/test). Se crea en el primer uso desde una plantilla hecha
// con devstack/esquema y se borra al salir.
class BaseDatosPrueba
{
public:
    // La base de este proceso; la crea en la primera llamada. Aborta la prueba si no hay clúster.
    static BaseDatosPrueba& instancia();

    const std::string& nombre() const { return _nombre; }
    const std::string& host() const { return _host; }
    int puerto() const { return _puerto; }
    // Cadena de conexión de libpq a esta base.
    std::string conninfo() const;

    // Ejecuta SQL (varias sentencias) y lanza std::runtime_error si falla.
    void ejecutar(const std::string& sql);
    // Ejecuta una consulta con parámetros y devuelve las filas como texto (NULL como "").
    std::vector<std::vector<std::string>> consultar(const std::string& sql,
                                                    const std::vector<std::string>& parametros = {});
    // Añade la instalación a la lista de las que ve el usuario de ese correo (sin lista no ve ninguna).
    void verInstalacion(const std::string& email, const std::string& instalacionId);

    ~BaseDatosPrueba();

private:
    BaseDatosPrueba();
    PGconn* conexion();

    std::string _host;
    int _puerto = 0;
    std::string _nombre;
    PGconn* _conexion = nullptr;
};
