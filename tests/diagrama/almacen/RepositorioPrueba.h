#pragma once

// Base de las pruebas de los repositorios del diagrama (documentos, plantillas, archivos) contra el
// servidor local: un administrador con
// sesión, otro usuario y un enlace nuevo en una instalación propia por prueba.

#include "BaseDatosPrueba.h"
#include "Esperar.h"
#include "ServidorBackendPrueba.h"

#include "Diagrama/Almacen/ArchivosDiagramaRepositorio.h"
#include "Diagrama/Almacen/DiagramaRepositorio.h"
#include "Diagrama/Almacen/PlantillasDiagramaRepositorio.h"
#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace RepositorioPrueba {

inline std::string sql(const std::string& consulta)
{
    const auto filas = BaseDatosPrueba::instancia().consultar(consulta);
    return filas.empty() || filas[0].empty() ? std::string() : filas[0][0];
}

// Documento con una pantalla de nombre dado, para distinguir versiones.
inline Diagrama documento(const std::string& nombre)
{
    return Diagrama::desdeJson(nlohmann::ordered_json::parse(
        R"({"version":1,"pantallas":[{"id":"p1","nombre":")" + nombre + R"("}]})"));
}

inline std::string nombrePantalla(const Diagrama& d)
{
    return d.pantallas().isEmpty() ? std::string() : d.pantallas().first().nombre().toStdString();
}

// Cliente con la sesión de esa cuenta abierta.
inline std::unique_ptr<ClienteBackend> clienteCon(const std::string& email)
{
    auto& servidor = ServidorBackendPrueba::instancia();
    ClienteBackend::Opciones opciones;
    opciones.tiempoLimiteMs = 10000;
    auto cliente = std::make_unique<ClienteBackend>(servidor.url(), servidor.claveAnon(), opciones);
    auto r = esperar(cliente->auth()->iniciarSesionConContrasena(QString::fromStdString(email),
                                                                 QStringLiteral("Secreto-1")));
    EXPECT_TRUE(r.ok()) << email;
    return cliente;
}

} // namespace RepositorioPrueba

class RepositorioDiagramas : public testing::Test
{
protected:
    void SetUp() override
    {
        using namespace RepositorioPrueba;
        auto& servidor = ServidorBackendPrueba::instancia();
        static int n = 0;
        _sufijo = std::to_string(++n);
        // Administrador: en el servidor local solo él lee el nombre de otros usuarios.
        _nombre = "Repo " + _sufijo;
        _usuario = servidor.crearUsuario("repo" + _sufijo + "@velmora.test", "Secreto-1", "admin", _nombre);
        _otro =
            servidor.crearUsuario("otro" + _sufijo + "@velmora.test", "Secreto-1", "usuario", "  Berta  ");
        _enlace = std::stoll(
            sql("WITH i AS (INSERT INTO public.instalaciones (nombre) VALUES ('Planta " + _sufijo +
                "') RETURNING id) INSERT INTO public.instalaciones_enlaces (instalacion_id, titulo) "
                "SELECT id, 'Diagrama' FROM i RETURNING id"));
        // Quien no es administrador ve las instalaciones de su lista: la del enlace.
        BaseDatosPrueba::instancia().verInstalacion(
            "otro" + _sufijo + "@velmora.test",
            sql("SELECT instalacion_id FROM public.instalaciones_enlaces WHERE id = " +
                std::to_string(_enlace)));
        _cliente = clienteCon("repo" + _sufijo + "@velmora.test");
        _repositorio = std::make_unique<DiagramaRepositorio>(_cliente.get());
        _plantillas = std::make_unique<PlantillasDiagramaRepositorio>(_cliente.get());
        _archivos = std::make_unique<ArchivosDiagramaRepositorio>(_cliente.get());
    }

    std::string e() const { return std::to_string(_enlace); }

    std::string _sufijo;
    std::string _nombre;
    std::string _usuario;
    std::string _otro;
    qint64 _enlace = 0;
    std::unique_ptr<ClienteBackend> _cliente;
    std::unique_ptr<DiagramaRepositorio> _repositorio;
    std::unique_ptr<PlantillasDiagramaRepositorio> _plantillas;
    std::unique_ptr<ArchivosDiagramaRepositorio> _archivos;
};
