#pragma once

// Apoyo de las pruebas de inicio de sesión contra el servidor local del backend: el cliente único
// de la aplicación apuntando a él, con un servicio propio del llavero para cada caso.

#include "BaseDatosPrueba.h"
#include "ServidorBackendPrueba.h"

#include "Esperar.h"

#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Credenciales/AlmacenCredenciales.h"

#include <gtest/gtest.h>

namespace ApoyoLogin {

// Servicio del llavero con el nombre del caso en curso (cada caso corre en su proceso).
inline void llaveroDelCaso(const char* prefijo)
{
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    QString nombre = QString::fromUtf8(prefijo) + QString::fromUtf8(info->test_suite_name()) + u'.' +
                     QString::fromUtf8(info->name());
    nombre.replace(u'/', u'_');
    AlmacenCredenciales::setServicio(nombre);
}

// El cliente único de la aplicación sobre el servidor local (se crea una vez por proceso).
inline ClienteBackend* clienteUnico()
{
    auto& servidor = ServidorBackendPrueba::instancia();
    return esperar(ClienteBackend::inicializar(servidor.url(), servidor.claveAnon()));
}

// Filas de una consulta como texto.
inline std::vector<std::vector<std::string>> filas(const std::string& sql,
                                                   const std::vector<std::string>& p = {})
{
    return BaseDatosPrueba::instancia().consultar(sql, p);
}

} // namespace ApoyoLogin
