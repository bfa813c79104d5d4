// Las alarmas de una instalación en manos de una persona: el número de la tarjeta del grupo, el del contador
// de la tarjeta abierta y el del diagrama; la pestaña "Alarmas" que dice cuántas esconde su filtro y deja
// verlas todas; y el nombre de la instalación en cada alarma.
//
// El equipo del supermercado (devstack/nube/dispositivos.json) tiene abiertas dos alarmas de parámetro
// activas (alta), una desconexión de control (crítica), una silenciada (media) y un aviso de estado
// desconocido y sin severidad, que el usuario tiene silenciada por omisión.

#include "ApoyoGestor.h"

#include "Diagrama/Documento/ReferenciaParametro.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/MisInstalaciones/TarjetaEnlace.h"
#include "Vivo/Valores/AlarmasActivasDiagrama.h"

#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace AlarmasRecorridoTest {

class AlarmasRecorrido : public RecorridoGestor
{
protected:
    TarjetaEnlace* tarjeta(const QString& titulo) const
    {
        for (QWidget* w : todosDeClase("TarjetaEnlace"))
            if (auto* t = qobject_cast<TarjetaEnlace*>(w); t && t->datos().titulo == titulo)
                return t;
        return nullptr;
    }

    // El número del contador "● N alarmas activas" de la tarjeta abierta; -1 sin contador.
    int contador() const
    {
        for (QPushButton* b : ventana()->findChildren<QPushButton*>()) {
            if (!Recorrido::seVe(b) || !b->text().startsWith(u"● "_s))
                continue;
            return b->text().section(u' ', 1, 1).toInt();
        }
        return -1;
    }

    QLabel* etiquetaQueEmpieza(const QString& texto) const
    {
        for (QLabel* l : ventana()->findChildren<QLabel*>())
            if (Recorrido::seVe(l) && l->text().startsWith(texto))
                return l;
        return nullptr;
    }
};

TEST_F(AlarmasRecorrido, LosTresNumerosCoincidenYElFiltroDiceCuantasEsconde)
{
    ASSERT_NO_FATAL_FAILURE(entrarEnGestor());
    // La tarjeta del grupo "Supermercado Centro".
    TarjetaEnlace* grupo = nullptr;
    ASSERT_TRUE(esperarQue([&] {
        return (grupo = tarjeta(u"Supermercado Centro"_s)) && grupo->datos().alarmas > 0;
    })) << "la tarjeta del grupo no muestra alarmas";
    const int enGrupo = grupo->datos().alarmas;
    comprobarFotograma(u"rejilla"_s);

    clicEn(u"Supermercado Centro"_s);
    ASSERT_TRUE(esperarQue([&] { return conTexto(u"Sala de máquinas"_s) != nullptr; }));
    asentar();
    ASSERT_NO_FATAL_FAILURE(abrirEnlace(u"Sala de máquinas"_s));
    DiagramaVisor* visor = esperarDiagrama();
    ASSERT_TRUE(visor);
    ASSERT_TRUE(esperarQue([&] { return contador() > 0; })) << "la tarjeta abierta no cuenta alarmas";
    auto* vista = qobject_cast<DiagramaEnlaceVista*>(deClase("DiagramaEnlaceVista"));
    ASSERT_TRUE(vista && vista->alarmas());
    const auto referencia = ReferenciaParametro::deAlarmas(1);
    ASSERT_TRUE(esperarQue([&] { return vista->alarmas()->valor(referencia).has_value(); }))
        << "el diagrama no cuenta las alarmas";
    captura(u"diagrama"_s);
    // La tarjeta del grupo y el contador de la abierta cuentan lo mismo: las alarmas en curso que el usuario
    // ve. El diagrama cuenta solo las de parámetro: la desconexión del control no es una de ellas.
    EXPECT_EQ(contador(), enGrupo) << "tarjeta del grupo " << enGrupo << ", contador " << contador();
    EXPECT_EQ(enGrupo, 3);
    EXPECT_EQ(*vista->alarmas()->valor(referencia), 2.0);

    // La pestaña "Alarmas": abre con el filtro de las críticas y dice cuántas esconde.
    clicEnPestana(u"Alarmas"_s);
    ASSERT_TRUE(esperarQue([&] { return gestor()->estado()->tabDetalle() == u"alarmas"_s; }));
    ASSERT_TRUE(esperarQue([&] { return conTexto(u"Alarmas activas"_s) != nullptr; }));
    asentar();
    QLabel* nota = nullptr;
    ASSERT_TRUE(esperarQue([&] { return (nota = etiquetaQueEmpieza(u"1 de "_s)) != nullptr; }))
        << "el filtro no dice que esconde alarmas";
    EXPECT_TRUE(nota->text().startsWith(u"1 de 4"_s)) << nota->text().toStdString();
    // La alarma que se ve dice el nombre de esta instalación, no el que el cloud da a su equipo.
    EXPECT_TRUE(conTexto(u"Supermercado Centro · Cámara de congelados"_s))
        << "la alarma no lleva el nombre de su instalación";
    EXPECT_FALSE(etiquetaQueEmpieza(u"Supermercado Las Arenas"_s));
    comprobarFotograma(u"filtro_criticas"_s);
    clic(llamado(u"mostrarTodas"_s));
    ASSERT_TRUE(esperarQue([&] { return etiquetaQueEmpieza(u"1 de "_s) == nullptr; }));
    asentar();
    EXPECT_TRUE(conTexto(u"Alta temperatura en cámara de congelados"_s));
    EXPECT_TRUE(conTexto(u"Fallo de sonda de aspiración"_s));
    comprobarFotograma(u"todas"_s);
}

} // namespace AlarmasRecorridoTest
