#pragma once

// Apoyo de las pruebas del exportador: un visor dentro de un navegador (para sus mensajes) sobre un
// documento de tres pantallas de 1600 × 900 llamadas «Sala», «sala» y «Sala/1», con tuberías que
// fluyen; el reloj simulado; los diálogos de ficheros contestados como lo haría una persona; y una
// exportación que corre hasta acabar con el reloj avanzando.

#include "RelojFalso.h"
#include "UtilWidgets.h"

#include "Diagrama/Documento/Diagrama.h"
#include "Kit/Marco/SnackBarUtils.h"
#include "Plataforma/Toolkit/Navegador.h"
#include "Plataforma/Toolkit/Overlay.h"
#include "Vivo/Exportar/AvisoExportar.h"
#include "Vivo/Exportar/ExportadorDiagrama.h"
#include "Vivo/Visor/DiagramaVisor.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QVBoxLayout>

#include <QCoroTask>

#include <chrono>
#include <memory>
#include <string>

namespace ApoyoExportador {

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

inline std::string pantalla(const std::string& id, const std::string& nombre, unsigned fondo,
                            const std::string& extra = {})
{
    return R"({"id":")" + id + R"(","nombre":")" + nombre +
           R"(","tamano":{"ancho":1600,"alto":900},"fondo":{"color":)" + std::to_string(fondo) +
           R"(},"elementos":[{"id":"t)" + id +
           R"(","tipo":"texto","marco":{"x":100,"y":100,"ancho":900,"alto":160},"texto":")" + nombre +
           R"(","estiloTexto":{"tamano":90,"color":4280361249}},)"
           R"({"id":"tu)" +
           id +
           R"(","tipo":"tuberia","marco":{"x":0,"y":0,"ancho":10,"alto":10},"puntos":[[100,500],[1500,500],[1500,800]],"grosor":24,"color":4286611584,"colorFluido":4278255360,"flujo":"siempre","velocidad":120})" +
           extra + "]}";
}

// `mas`: pantallas de más, cada una un objeto JSON precedido de una coma.
inline Diagrama documento(const std::string& transicion = "ninguna", const std::string& mas = {})
{
    const std::string texto =
        R"({"version":1,"pantallaInicialId":"s1","transicion":")" + transicion +
        R"(","velocidad":"normal","pantallas":[)" + pantalla("s1", "Sala", 4294440951u) + "," +
        pantalla("s2", "sala", 4293128957u) + "," + pantalla("s3", "Sala/1", 4294963676u) + mas + "]}";
    auto r = Diagrama::desdeTexto(QByteArrayView(texto.data(), static_cast<qsizetype>(texto.size())));
    EXPECT_TRUE(r.ok());
    return r.ok() ? r.valor() : Diagrama::nuevo();
}

inline QCoro::Task<> correr(ExportadorDiagrama* exportador, QWidget* contexto, OpcionesExportar opciones,
                            bool* hecho)
{
    co_await exportador->exportarCon(contexto, std::move(opciones));
    *hecho = true;
}

class Prueba : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(carpeta.isValid());
        navegador = std::make_unique<Navegador>();
        pagina = new QWidget;
        auto* capa = new QVBoxLayout(pagina);
        capa->setContentsMargins(0, 0, 0, 0);
        DiagramaVisor::Parametros p;
        p.diagrama = documento(transicion, masPantallas);
        p.exportador = &exportador;
        visor = new DiagramaVisor(std::move(p), pagina, &reloj);
        capa->addWidget(visor);
        navegador->empujar(pagina, Transicion::ninguna());
        UtilWidgets::mostrar(navegador.get(), QSize(1200, 760));
        avanzar(100ms);
    }

    void TearDown() override
    {
        for (QFileDialog* d : navegador->findChildren<QFileDialog*>())
            d->reject();
        navegador.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // El reloj del proyecto a pasos de fotograma, con lo pendiente de Qt atendido en cada uno. Lo que
    // corre en otros hilos (codificar, escribir) acaba antes del paso siguiente: para el reloj simulado
    // no tarda nada.
    void avanzar(std::chrono::milliseconds ms)
    {
        for (auto hecho = 0ms; hecho < ms; hecho += 16ms) {
            reloj.avanzar(std::min(16ms, ms - hecho));
            QCoreApplication::processEvents();
            QElapsedTimer real;
            real.start();
            while (QThreadPool::globalInstance()->activeThreadCount() > 0 && real.elapsed() < 20000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
            QCoreApplication::processEvents();
        }
    }
    // Avanza hasta que se cumpla (o un minuto de reloj del proyecto).
    bool hastaQue(const std::function<bool()>& condicion, std::chrono::milliseconds limite = 60s)
    {
        for (auto t = 0ms; t < limite && !condicion(); t += 16ms)
            avanzar(16ms);
        return condicion();
    }

    QFileDialog* dialogo(const QString& nombre) const
    {
        for (QFileDialog* d : navegador->findChildren<QFileDialog*>(nombre))
            if (d->isVisible())
                return d;
        return nullptr;
    }
    // Espera el diálogo de ficheros y lo contesta con `ruta` (nada: lo cancela).
    void contestar(const QString& nombre, const std::optional<QString>& ruta)
    {
        ASSERT_TRUE(hastaQue([&] { return dialogo(nombre) != nullptr; }, 5s))
            << "no se abre " << nombre.toStdString();
        QFileDialog* d = dialogo(nombre);
        if (!ruta) {
            d->reject();
            return;
        }
        // Lo que escribiría una persona en el campo del nombre (una ruta entera vale).
        auto* campo = d->findChild<QLineEdit*>(u"fileNameEdit"_s);
        ASSERT_TRUE(campo);
        campo->setText(*ruta);
        QMetaObject::invokeMethod(d, "accept");
        QCoreApplication::processEvents();
    }

    QStringList mensajes() const
    {
        QStringList textos;
        for (QWidget* w : navegador->overlay()->entradas()) {
            if (w->objectName() != QLatin1String(SnackBarUtils::nombreTarjeta))
                continue;
            for (QLabel* l : w->findChildren<QLabel*>())
                if (l->isVisibleTo(w) && !l->text().isEmpty())
                    textos << l->text();
        }
        return textos;
    }

    QString fecha() const { return ExportadorDiagrama(false)._fecha(); }

    std::string transicion = "ninguna";
    std::string masPantallas;
    RelojFalso reloj;
    QTemporaryDir carpeta;
    ExportadorDiagrama exportador;
    std::unique_ptr<Navegador> navegador;
    QWidget* pagina = nullptr;
    DiagramaVisor* visor = nullptr;
};

} // namespace ApoyoExportador
