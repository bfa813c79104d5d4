// Diálogo de detalle de una alarma: lo que muestra abierta y cerrada, la copia al portapapeles con su
// aviso de 1600 ms en el reloj simulado y el cierre con el aviso pendiente.

#include "Main/Navegacion/Pestanas/GestorEnlaces/Alarmas/DetalleAlarmaDialog.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Alarmas/EstilosAlarmas.h"
#include "Plataforma/Sistema/Portapapeles.h"
#include "Plataforma/Toolkit/Navegador.h"

#include "Esperar.h"
#include "RelojFalso.h"
#include "UtilWidgets.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace DetalleAlarmaTestInterno {

// Checks the detail dialog on its own and inside a navigator, using one sample alarm that is
// either open or closed. Times are chosen against the simulated clock at 10:00 UTC: a start at
// 08:00 gives an age of 2 h, and an end at 09:30 gives a duration of 1 h 30 min. The state stays
// active in both variants, so a closed alarm reads as resolved because of its end time alone.
Alarma alarma(bool abierta)
{
    Alarma a;
    a.id = u"X-1"_s;
    a.mensaje = u"Baja presión"_s;
    a.tipo = TipoAlarma::parametro;
    a.nombreDispositivo = u"Planta"_s;
    a.nombreControl = u"—"_s;
    a.severidad = SeveridadAlarma::alta;
    a.estado = EstadoAlarma::activa;
    a.inicio = QDateTime(QDate(2025, 1, 15), QTime(8, 0), QTimeZone::utc());
    if (!abierta)
        a.fin = QDateTime(QDate(2025, 1, 15), QTime(9, 30), QTimeZone::utc());
    return a;
}

// A missing label yields a marker text, so the comparison fails with a readable value instead of
// dereferencing null.
QString texto(const QWidget& w, const QString& nombre)
{
    const auto* l = w.findChild<QLabel*>(nombre);
    return l ? l->text() : u"<sin etiqueta>"_s;
}

TEST(DetalleAlarmaTest, AbiertaYCerrada)
{
    RelojFalso reloj; // 10:00 UTC
    DetalleAlarmaDialog abierta(alarma(true));
    EXPECT_EQ(texto(abierta, u"valorEstado"_s), u"Activa"_s);
    EXPECT_EQ(texto(abierta, u"valorActiva desde"_s), u"2 h"_s);
    EXPECT_TRUE(abierta.findChild<PuntoSeveridad*>(u"puntoDetalle"_s)->pulsando());
    DetalleAlarmaDialog cerrada(alarma(false));
    EXPECT_EQ(texto(cerrada, u"valorEstado"_s), u"Resuelta"_s);
    EXPECT_EQ(texto(cerrada, u"valorDuró"_s), u"1 h 30 min"_s);
    EXPECT_FALSE(cerrada.findChild<PuntoSeveridad*>(u"puntoDetalle"_s)->pulsando());
    // Sin «Equipo» (el «—» del cloud) ni «Reconocida».
    QStringList claves;
    for (const auto& fila : DetalleAlarmaDialog::filasTrazabilidad(cerrada.alarma()))
        claves.append(fila.first);
    // The parameter row is missing too, because the sample alarm leaves its description empty.
    EXPECT_EQ(claves, (QStringList{u"Tipo"_s, u"Instalación"_s, u"Inicio"_s, u"Fin"_s, u"ID en cloud"_s}));
}

TEST(DetalleAlarmaTest, CopiarDosVecesAlargaElAviso)
{
    RelojFalso reloj;
    DetalleAlarmaDialog d(alarma(true));
    UtilWidgets::mostrar(&d);
    UtilWidgets::clic(d.bloque());
    // The click starts the copy without returning a task, so the test polls for its result.
    ASSERT_TRUE(esperarQue([&] { return d.copiado(); }));
    EXPECT_EQ(Portapapeles::leerTexto(), DetalleAlarmaDialog::textoCopiable(d.alarma()));
    reloj.avanzar(1000ms);
    // The second copy restarts the 1600 ms. The next 1000 ms pass the first deadline (2000 ms
    // since the first copy) with the notice still up; 599 ms more make 1599, and the last one ends
    // it.
    QCoro::waitFor(d.copiar());
    reloj.avanzar(1000ms);
    EXPECT_TRUE(d.copiado());
    reloj.avanzar(599ms);
    EXPECT_TRUE(d.copiado());
    reloj.avanzar(1ms);
    EXPECT_FALSE(d.copiado());
    EXPECT_FALSE(d.temporizadorPendiente());
}

TEST(DetalleAlarmaTest, CerrarConElAvisoPendienteNoDejaTemporizador)
{
    RelojFalso reloj;
    Navegador navegador;
    UtilWidgets::mostrar(&navegador, QSize(900, 700));
    auto* pagina = new QWidget;
    navegador.empujar(pagina);
    auto tarea = mostrarDetalleAlarma(pagina, alarma(true));
    DetalleAlarmaDialog* d = nullptr;
    ASSERT_TRUE(esperarQue([&] { return (d = navegador.findChild<DetalleAlarmaDialog*>()) != nullptr; }));
    // Becomes null when the dialog is destroyed, which the raw pointer could not reveal.
    QPointer<DetalleAlarmaDialog> vivo(d);
    QCoro::waitFor(d->copiar());
    EXPECT_TRUE(d->temporizadorPendiente());
    d->findChild<QPushButton*>(u"cerrarDetalle"_s)->click();
    // The task ends with the click, but the dialog object lives on until its exit transition is
    // over, hence the separate wait below.
    QCoro::waitFor(std::move(tarea));
    // La transición de salida corre en el reloj simulado.
    ASSERT_TRUE(esperarQue([&] {
        reloj.avanzar(50ms);
        return vivo.isNull();
    }));
    reloj.avanzar(3000ms); // el aviso ya no tiene a quién volver
}

} // namespace DetalleAlarmaTestInterno
