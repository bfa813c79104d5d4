#pragma once

// Base de las pruebas de la sesión de edición contra el servidor local: un administrador con sesión,
// otro usuario que ve la instalación, un enlace nuevo por prueba, el reloj falso (el borrador se guarda
// 2 s después del último cambio) y las preguntas de la pantalla contestadas por la prueba, que cuenta
// cuántas veces se hizo cada una.

#include "Diagrama/Edicion/ComandosPantallas.h"
#include "RelojFalso.h"
#include "RepositorioPrueba.h"

#include "Editor/Sesion/SesionEdicionDiagrama.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

struct RespuestasSesion
{
    bool pisar = true;
    std::optional<QString> nota = QString();
    std::optional<QString> salir;
    std::optional<QString> salirSinBorradores;
    bool descartar = true;
    std::optional<Diagrama> version;
    // Corre mientras el usuario escribe la nota (otro publica entretanto, por ejemplo).
    std::function<void()> alPedirNota;

    int preguntasPisar = 0;
    int notasPedidas = 0;
    int preguntasSalir = 0;
    QList<PublicacionAjena> pisadas;
    QStringList errores;
    QStringList exitos;
    std::optional<bool> cerradaCon;
};

class SesionEdicion : public RepositorioDiagramas
{
protected:
    void SetUp() override
    {
        RepositorioDiagramas::SetUp();
        _reloj = std::make_unique<RelojFalso>(QDateTime(QDate(2025, 1, 15), QTime(10, 0), Qt::UTC));
        _sesion = nuevaSesion();
    }
    void TearDown() override
    {
        _sesion.reset();
        _reloj.reset();
    }

    std::unique_ptr<SesionEdicionDiagrama> nuevaSesion()
    {
        auto* r = &_respuestas;
        PreguntasSesionEdicion p;
        p.confirmarPisarPublicacion = [r](PublicacionAjena a) -> QCoro::Task<bool> {
            ++r->preguntasPisar;
            r->pisadas.append(a);
            co_return r->pisar;
        };
        p.pedirNotaPublicacion = [r]() -> QCoro::Task<std::optional<QString>> {
            ++r->notasPedidas;
            if (r->alPedirNota)
                r->alPedirNota();
            co_return r->nota;
        };
        p.preguntarSalir = [r]() -> QCoro::Task<std::optional<QString>> {
            ++r->preguntasSalir;
            co_return r->salir;
        };
        p.preguntarSalirSinBorradores = [r]() -> QCoro::Task<std::optional<QString>> {
            ++r->preguntasSalir;
            co_return r->salirSinBorradores;
        };
        p.confirmarDescartar = [r]() -> QCoro::Task<bool> { co_return r->descartar; };
        p.elegirVersion = [r](QCoro::Task<ResultadoBackend<QList<VersionDiagrama>>> lista)
            -> QCoro::Task<std::optional<Diagrama>> {
            (void)co_await std::move(lista);
            co_return r->version;
        };
        p.avisarError = [r](QString t) { r->errores.append(t); };
        p.avisarExito = [r](QString t) { r->exitos.append(t); };
        p.cerrar = [r](bool v) { r->cerradaCon = v; };
        return std::make_unique<SesionEdicionDiagrama>(_cliente.get(), _enlace, std::move(p));
    }

    void cargar()
    {
        QCoro::waitFor(_sesion->cargar());
        ASSERT_TRUE(_sesion->controlador()) << (_sesion->error() ? _sesion->error()->toStdString() : "");
    }

    // Una edición corriente: renombra la pantalla actual.
    void cambiar(const QString& nombre)
    {
        auto* c = _sesion->controlador();
        c->aplicar(Edicion::renombrarPantalla(c->estado(), c->pantalla().id(), nombre));
    }

    // Avanza el reloj falso y espera a que acabe la escritura que haya empezado.
    void avanzar(int ms)
    {
        _reloj->avanzar(std::chrono::milliseconds(ms));
        esperarQue([this] {
            return _sesion->estadoBorrador() != SesionEdicionDiagrama::EstadoBorrador::guardando &&
                   !_sesion->cola().ocupada();
        });
    }

    // La fila del enlace, publicada ahora por el propio usuario (en milisegundos, como la escriben el
    // cliente y la función de publicar).
    void filaDiagrama(const std::string& contenido, const std::string& borrador = "NULL")
    {
        BaseDatosPrueba::instancia().ejecutar(
            "INSERT INTO public.diagramas (enlace_id, contenido, actualizado_en, actualizado_por, borrador, "
            "borrador_en) VALUES (" +
            e() + ", " + contenido + ", date_trunc('milliseconds', now()), '" + _usuario + "', " + borrador +
            ", " + (borrador == "NULL" ? "NULL" : "now()") + ")");
    }

    std::string columna(const std::string& expresion) const
    {
        return RepositorioPrueba::sql("SELECT " + expresion +
                                      " FROM public.diagramas WHERE enlace_id = " + e());
    }
    std::string borrador() const { return columna("borrador->'pantallas'->0->>'nombre'"); }
    std::string publicado() const { return columna("contenido->'pantallas'->0->>'nombre'"); }

    RespuestasSesion _respuestas;
    std::unique_ptr<RelojFalso> _reloj;
    std::unique_ptr<SesionEdicionDiagrama> _sesion;
};
