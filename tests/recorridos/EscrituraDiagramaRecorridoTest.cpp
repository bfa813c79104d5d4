// Una consigna escrita desde el diagrama en manos de una persona: el valor, la pregunta (que un clic a
// unos píxeles de su tarjeta no cierra), lo que se dice mientras el equipo no la confirma y cómo acaba,
// con el reloj del proyecto y el del simulador del cloud a la par: confirmada por el equipo, o no aplicada.
// Y lo que ve quien no puede leer ni escribir un equipo: por qué.

#include "ApoyoGestor.h"

#include "Vivo/Controles/ControlesController.h"
#include "Vivo/Controles/DialogosEscritura.h"
#include "Vivo/Visor/DialogoValor.h"
#include "Vivo/Visor/PiezasDialogoValor.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace EscrituraDiagramaRecorridoTest {

const QString dispositivo = u"7c1e4a52-0001-4b8e-9a10-5f3c2d1e0001"_s;
const QString central = u"c0a80001-0001-4000-8000-000000000101"_s;
constexpr int consignaAspiracion = 4;
const QString enviado = u"Enviado · esperando a que el equipo lo confirme"_s;

class EscrituraDiagramaRecorrido : public RecorridoGestor
{
protected:
    void TearDown() override
    {
        nube().escritura(dispositivo, u"aplica"_s);
        RecorridoGestor::TearDown();
    }

    DiagramaEnlaceVista* vista() const
    {
        return qobject_cast<DiagramaEnlaceVista*>(deClase("DiagramaEnlaceVista"));
    }

    QWidget* confirmacion() const
    {
        return llamado(QString::fromLatin1(DialogosEscritura::nombreConfirmacion));
    }

    // Un mensaje corto que se ve y empieza por `texto`.
    QLabel* mensaje(const QString& texto) const
    {
        for (QLabel* l : ventana()->findChildren<QLabel*>())
            if (Recorrido::seVe(l) && l->text().startsWith(texto))
                return l;
        return nullptr;
    }

    // Abre "Sala de máquinas" como administrador y pide 2 grados menos de consigna de aspiración desde su
    // diagrama, hasta la pregunta de confirmar. Devuelve el valor pedido.
    double pedirConsigna()
    {
        EXPECT_NO_FATAL_FAILURE(entrarEnGestor());
        clicEn(u"Supermercado Centro"_s);
        EXPECT_TRUE(esperarQue([&] { return conTexto(u"Sala de máquinas"_s) != nullptr; }));
        asentar();
        EXPECT_NO_FATAL_FAILURE(abrirEnlace(u"Sala de máquinas"_s));
        DiagramaVisor* visor = esperarDiagrama();
        if (!visor)
            return 0;
        const ParametroControl* p = nullptr;
        EXPECT_TRUE(esperarQue([&] {
            p = vista()->controles() ? vista()->controles()->parametro(central, consignaAspiracion) : nullptr;
            return p && p->valor;
        })) << "no llega la consigna de aspiración";
        if (!p || !p->valor)
            return 0;
        const double antes = *p->valor;
        clic(visor->lienzo(), centroElemento(visor, u"consigna"_s));
        DialogoValor* dialogo = nullptr;
        EXPECT_TRUE(esperarQue([&] {
            return (dialogo = ventana()->findChild<DialogoValor*>()) && Recorrido::seVe(dialogo);
        })) << "el toque en la consigna no abre su diálogo";
        if (!dialogo)
            return 0;
        asentar();
        // Dos pasos menos con el botón "−" y "Continuar".
        const double nuevo = antes - 2 * dialogo->paso();
        for (int i = 0; i < 2; ++i) {
            clic(dialogo->botonPaso(-1));
            avanzar(200ms);
        }
        QWidget* continuar = nullptr;
        for (QPushButton* b : dialogo->findChildren<QPushButton*>())
            if (b->text().endsWith(u"Continuar"_s))
                continuar = b;
        EXPECT_TRUE(continuar);
        if (!continuar)
            return 0;
        clic(continuar);
        EXPECT_TRUE(esperarQue([&] { return confirmacion() != nullptr; }))
            << "no se pregunta antes de escribir";
        asentar();
        return nuevo;
    }

    // Un clic a unos píxeles fuera de la tarjeta de la pregunta no la cierra; luego "Aplicar".
    void aplicarTrasClicFuera()
    {
        QWidget* pregunta = confirmacion();
        ASSERT_TRUE(pregunta);
        const QPoint esquina = pregunta->mapTo(ventana(), QPoint(0, pregunta->height() / 2));
        clicVentana(esquina - QPoint(6, 0));
        asentar();
        ASSERT_TRUE(confirmacion()) << "un clic fuera de la tarjeta cerró la pregunta sin enviar nada";
        comprobarFotograma(u"pregunta"_s);
        clic(confirmacion()->findChild<QWidget*>(u"aceptarEscritura"_s));
        ASSERT_TRUE(esperarQue([&] { return mensaje(enviado) != nullptr; }))
            << "aceptada por el cloud, no se dice que se envió y se espera al equipo";
        EXPECT_FALSE(conTexto(u"Consigna aplicada"_s));
        const auto* registro = vista()->controles()->confirmacionDe(central, consignaAspiracion).get();
        ASSERT_TRUE(registro);
        EXPECT_EQ(registro->fase, FaseConfirmacion::pendiente);
    }
};

// El equipo aplica la consigna: mientras tanto se dice que se espera, y al leerla el equipo, con texto,
// "Confirmado por el equipo", que sigue a la vista unos segundos.
TEST_F(EscrituraDiagramaRecorrido, ConfirmadaPorElEquipo)
{
    const double nuevo = pedirConsigna();
    ASSERT_FALSE(HasFailure());
    ASSERT_NO_FATAL_FAILURE(aplicarTrasClicFuera());
    captura(u"enviado"_s);
    // El simulador la aplica a los 4 s; la primera lectura de confirmación, a los 10 s.
    avanzar(4s);
    EXPECT_FALSE(mensaje(u"Confirmado por el equipo"_s));
    avanzar(7s);
    ASSERT_TRUE(esperarQue([&] { return mensaje(u"Confirmado por el equipo"_s) != nullptr; }))
        << "el equipo confirma y no se dice";
    captura(u"confirmado"_s);
    const ParametroControl* p = vista()->controles()->parametro(central, consignaAspiracion);
    ASSERT_TRUE(p && p->valor);
    EXPECT_NEAR(*p->valor, nuevo, 0.001);
    avanzar(3500ms);
    EXPECT_TRUE(mensaje(u"Confirmado por el equipo"_s)) << "el final no se queda el tiempo de leerlo";
    asentar();
    comprobarFotograma(u"confirmado"_s);
}

// El equipo nunca la aplica: a los 180 s se dice, con texto y los dos valores, que no se aplicó.
TEST_F(EscrituraDiagramaRecorrido, ElEquipoNoLaAplica)
{
    nube().escritura(dispositivo, u"nunca"_s);
    const double nuevo = pedirConsigna();
    ASSERT_FALSE(HasFailure());
    ASSERT_NO_FATAL_FAILURE(aplicarTrasClicFuera());
    quieto(120s);
    EXPECT_FALSE(mensaje(u"No se aplicó"_s));
    EXPECT_FALSE(mensaje(u"Confirmado por el equipo"_s));
    // El plazo es de 180 s desde que se aceptó: a saltos de 2 s hasta que se diga.
    for (int i = 0; i < 40 && !mensaje(u"No se aplicó"_s); ++i)
        quieto(2s);
    ASSERT_TRUE(mensaje(u"No se aplicó"_s)) << "el equipo no la aplicó y no se dice";
    QLabel* final = mensaje(u"No se aplicó"_s);
    const ParametroControl* p = vista()->controles()->parametro(central, consignaAspiracion);
    ASSERT_TRUE(p);
    EXPECT_TRUE(final->text().contains(QString::number(nuevo))) << final->text().toStdString();
    captura(u"no_aplicada"_s);
    avanzar(5s);
    EXPECT_TRUE(mensaje(u"No se aplicó"_s)) << "el final no se queda el tiempo de leerlo";
    EXPECT_FALSE(mensaje(u"Confirmado por el equipo"_s));
}

// El técnico no tiene acceso en el cloud al equipo de "Cámaras Puerto" (HTTP 403): en la rejilla y en el
// diagrama se dice, una vez, por qué sus valores se quedan en "—"; y un toque en una consigna que no puede
// cambiar lo dice, en lugar de no hacer nada.
TEST_F(EscrituraDiagramaRecorrido, AlTecnicoElCloudLeRechazaYSeLeDice)
{
    const QString rechazo = u"El cloud ha rechazado tu acceso"_s;
    ASSERT_NO_FATAL_FAILURE(iniciarSesion(Recorrido::tecnico()));
    ASSERT_NO_FATAL_FAILURE(irAPestana(u"Mis Instalaciones"_s));
    ASSERT_TRUE(esperarQue([&] { return gestor() && gestor()->identidadCuerpo() == u"grid"_s; }));
    ASSERT_TRUE(esperarQue([&] { return mensaje(rechazo + u" (Cámaras Puerto). "_s) != nullptr; }))
        << "la rejilla no dice por qué los valores de la portada se quedan sin llegar";
    captura(u"rejilla_rechazo"_s);
    quieto(8s);
    EXPECT_FALSE(mensaje(rechazo)) << "el aviso se repite";

    ASSERT_NO_FATAL_FAILURE(abrirEnlace(u"Cámaras de congelación"_s));
    DiagramaVisor* visor = esperarDiagrama();
    ASSERT_TRUE(visor);
    ASSERT_TRUE(esperarQue([&] { return mensaje(rechazo + u". "_s) != nullptr; }))
        << "el diagrama no dice por qué sus valores se quedan en «—»";
    captura(u"diagrama_rechazo"_s);
    quieto(6s);
    // Un toque en la consigna de impulsión, que el diagrama deja escribir y este usuario no puede.
    clic(visor->lienzo(), centroElemento(visor, u"cons"_s));
    ASSERT_TRUE(esperarQue([&] { return mensaje(u"Este parámetro no se puede modificar. "_s) != nullptr; }))
        << "el toque en un valor que no puede cambiar no dice nada";
    EXPECT_FALSE(ventana()->findChild<DialogoValor*>());
    captura(u"toque_rechazado"_s);
    // El sondeo vuelve a leer (y el cloud a rechazar) sin repetir el aviso.
    quieto(30s);
    EXPECT_FALSE(mensaje(rechazo)) << "el aviso se repite en cada lectura";
    comprobarFotograma(u"diagrama_sin_aviso"_s);
}

} // namespace EscrituraDiagramaRecorridoTest
