// "Mis Instalaciones" en manos de una persona: el filtro de ubicación sobre el mapa, una consigna
// escrita y confirmada por el equipo, la rejilla quieta mientras se refrescan los valores de portada y un
// grupo eliminado desde su lápiz.

#include "ApoyoGestor.h"
#include "Fotogramas.h"

#include "Kit/Asistente/MenuAccionesAsistente.h"
#include "Kit/Flotantes/MenuEmergenteShell.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/MisInstalaciones/FiltroUbicacionDialog.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/MisInstalaciones/GestorEnlacesEstado.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/MisInstalaciones/TarjetaEnlace.h"
#include "Vivo/Controles/ControlesController.h"

#include "BaseDatosPrueba.h"

#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace GestorEnlacesTest {

class GestorEnlaces : public RecorridoGestor
{
protected:
    FiltroUbicacionDialog* abrirFiltro()
    {
        clic(llamado(u"botonUbicacion"_s));
        FiltroUbicacionDialog* d = nullptr;
        EXPECT_TRUE(esperarQue([&] {
            d = ventana()->findChild<FiltroUbicacionDialog*>();
            return d && Recorrido::seVe(d) && !d->cargando();
        })) << "no se abre «Filtrar por ubicación»";
        asentar();
        return d;
    }

    // Un punto del mapa que cae en esa región y en ninguna otra.
    static QPoint puntoDe(FiltroUbicacionDialog* d, const QString& codigo)
    {
        for (const auto& forma : d->formas()) {
            if (forma.codigo != codigo)
                continue;
            for (const QPainterPath& trazo : forma.trazos) {
                const QRectF caja = trazo.boundingRect();
                // Del centro hacia fuera, el primer punto de la rejilla que es de ella.
                for (int r = 0; r <= 8; ++r)
                    for (int i = -r; i <= r; ++i)
                        for (int j = -r; j <= r; ++j) {
                            const QPointF p =
                                caja.center() + QPointF(i * caja.width() / 18, j * caja.height() / 18);
                            const auto* en = FiltroUbicacionDialog::formaEn(p, d->formas());
                            if (en && en->codigo == codigo)
                                return p.toPoint();
                        }
            }
        }
        ADD_FAILURE() << "no hay región " << codigo.toStdString() << " en el mapa";
        return {};
    }

    bool seVeTarjeta(const QString& titulo) const { return conTexto(titulo) != nullptr; }

    // "Más opciones" del asistente abierto y, en su menú, "Eliminar grupo": la pregunta, ya entera.
    void pedirEliminarGrupo()
    {
        auto* mas = ventana()->findChild<MenuAccionesAsistente*>();
        ASSERT_TRUE(mas && Recorrido::seVe(mas)) << "el asistente no tiene «Más opciones»";
        clic(mas);
        MenuEmergenteShell* menu = nullptr;
        ASSERT_TRUE(esperarQue([&] {
            menu = qobject_cast<MenuEmergenteShell*>(deClase("MenuEmergenteShell", mas));
            return menu && menu->isVisible();
        })) << "«Más opciones» no abre su menú";
        asentar();
        ASSERT_EQ(menu->opciones().size(), 1u);
        EXPECT_EQ(menu->opciones()[0].contenido.texto, u"Eliminar grupo"_s);
        // El menú es una ventana propia: la pantalla entera, recortada a la ventana.
        Fotogramas::capturaVentana(ventana(), u"menu"_s);
        clic(menu, menu->rectFila(0).center().toPoint());
        ASSERT_TRUE(esperarQue([&] { return llamado(u"confirmarEliminarGrupo"_s) != nullptr; }))
            << "no se pregunta antes de eliminar";
        asentar();
    }

    static qint64 grupos()
    {
        const auto filas = BaseDatosPrueba::instancia().consultar(
            "SELECT count(*) FROM public.instalaciones_enlaces_grupos");
        return filas.empty() ? -1 : std::stoll(filas[0][0]);
    }
};

// Madrid, Valencia y Portugal en el mapa: la rejilla se queda con lo que está allí; "Limpiar" lo devuelve.
TEST_F(GestorEnlaces, FiltroDeUbicacionConVariasRegionesYPortugal)
{
    // Sin el arreglo no siempre cae: lee memoria liberada (la ve ASan).
    ASSERT_NO_FATAL_FAILURE(entrarEnGestor());
    ASSERT_TRUE(seVeTarjeta(u"Producción de ACS"_s));
    FiltroUbicacionDialog* d = abrirFiltro();
    ASSERT_TRUE(d);
    comprobarFotograma(u"filtro"_s);
    for (const QString& region : {u"28"_s, u"46"_s, u"PT"_s}) {
        clic(d->mapa(), puntoDe(d, region));
        avanzar(FiltroUbicacionDialog::duracionTransicion + 100ms);
    }
    EXPECT_EQ(d->provinciasSel(), (QStringList{u"28"_s, u"46"_s}));
    EXPECT_TRUE(d->portugalSel());
    EXPECT_EQ(d->resumen(), u"Madrid, Valencia, Portugal"_s);
    comprobarFotograma(u"filtro_elegido"_s);
    // Portugal otra vez: fuera, y dentro de nuevo.
    clic(d->mapa(), puntoDe(d, u"PT"_s));
    avanzar(FiltroUbicacionDialog::duracionTransicion + 100ms);
    EXPECT_FALSE(d->portugalSel());
    clic(d->mapa(), puntoDe(d, u"PT"_s));
    avanzar(FiltroUbicacionDialog::duracionTransicion + 100ms);
    EXPECT_TRUE(d->portugalSel());

    QPointer<FiltroUbicacionDialog> abierto(d);
    clic(d->botonBuscar());
    ASSERT_TRUE(esperarQue([&] { return !abierto || !abierto->isVisible(); }))
        << "«Buscar» no cierra el filtro";
    ASSERT_TRUE(esperarQue([&] { return !seVeTarjeta(u"Producción de ACS"_s); }))
        << "la tarjeta de Málaga sigue en la rejilla filtrada";
    asentar();
    EXPECT_TRUE(seVeTarjeta(u"Supermercado Centro"_s));
    EXPECT_TRUE(seVeTarjeta(u"Cámaras de congelación"_s));
    comprobarFotograma(u"rejilla_filtrada"_s);

    d = abrirFiltro();
    ASSERT_TRUE(d);
    clic(d->botonLimpiar());
    avanzar(FiltroUbicacionDialog::duracionTransicion + 100ms);
    EXPECT_EQ(d->totalSeleccionadas(), 0);
    abierto = d;
    clic(d->botonBuscar());
    ASSERT_TRUE(esperarQue([&] { return !abierto || !abierto->isVisible(); }));
    ASSERT_TRUE(esperarQue([&] { return seVeTarjeta(u"Producción de ACS"_s); }));
    asentar();
    comprobarFotograma(u"rejilla_entera"_s);
}

// Una consigna desde la pestaña "Control": se escribe, se confirma y el equipo la aplica (en el reloj
// del simulador, 4 s después); la pestaña lo dice.
TEST_F(GestorEnlaces, ConsignaEscritaYConfirmadaPorElEquipo)
{
    ASSERT_NO_FATAL_FAILURE(entrarEnGestor());
    ASSERT_NO_FATAL_FAILURE(abrirEnlace(u"Cámaras de congelación"_s));
    clicEnPestana(u"Control"_s);
    const QString control = u"c0a80002-0002-4000-8000-000000000201"_s;
    const QString clave = control + u"_23"_s;
    // El equipo, desplegado (si no lo está ya), con su botón "Cambiar" de la consigna.
    ASSERT_TRUE(esperarQue([&] { return llamado(u"cabecera_"_s + control) != nullptr; }))
        << "no se ve el equipo";
    asentar();
    if (!llamado(u"cambiar_"_s + clave)) {
        clic(llamado(u"cabecera_"_s + control));
        asentar();
    }
    ASSERT_TRUE(esperarQue([&] { return llamado<QPushButton>(u"cambiar_"_s + clave) != nullptr; }))
        << "no se ve «Cambiar» de la consigna de impulsión";
    clic(llamado(u"cambiar_"_s + clave));
    ASSERT_TRUE(esperarQue([&] { return llamado(u"editor_"_s + clave) != nullptr; }))
        << "no se abre el editor";
    asentar();
    comprobarFotograma(u"editor"_s);
    // El campo del editor toma el foco: se borra lo que hay y se escribe la consigna nueva.
    tecla(Qt::Key_A, Qt::ControlModifier);
    teclear(u"6,5"_s);
    tecla(Qt::Key_Return);
    QWidget* pregunta = nullptr;
    ASSERT_TRUE(esperarQue([&] { return (pregunta = llamado(u"aceptarEscritura"_s)) != nullptr; }))
        << "no se pregunta antes de escribir";
    asentar();
    EXPECT_EQ(Recorrido::textoDe(llamado(u"cajaNuevo"_s)), u"Nuevo\n6.5 °C"_s);
    comprobarFotograma(u"pregunta"_s);
    clic(llamado(u"aceptarEscritura"_s));
    auto textoChip = [&] {
        QWidget* chip = llamado(u"chip_"_s + clave);
        QStringList textos;
        if (chip)
            for (auto* l : chip->findChildren<QLabel*>())
                textos << l->text();
        return textos.join(u' ');
    };
    ASSERT_TRUE(esperarQue([&] { return textoChip().contains(u"esperando a que el equipo lo confirme"_s); }))
        << "no queda pendiente de confirmar: «" << textoChip().toStdString() << "»";
    asentar();
    comprobarFotograma(u"pendiente"_s);
    // El equipo la aplica a los 4 s de su reloj; la pestaña relee hasta verla: de lectura en lectura,
    // hasta que el controlador la confirma o vuelve a programar la siguiente.
    const auto periodo = ControlesController::periodoConfirmacion;
    for (int i = 0; i < 12 && !textoChip().contains(u"Confirmado por el equipo"_s); ++i) {
        const std::size_t esperas = reloj().programadasCon(periodo);
        avanzar(periodo);
        ASSERT_TRUE(esperarQue([&] {
            return textoChip().contains(u"Confirmado por el equipo"_s) ||
                   reloj().programadasCon(periodo) > esperas;
        })) << "la pestaña no atiende la lectura "
            << i + 1;
    }
    EXPECT_TRUE(textoChip().contains(u"Confirmado por el equipo"_s)) << textoChip().toStdString();
    asentar();
    comprobarFotograma(u"confirmada"_s);
}

// Un administrador deja la rejilla quieta más de dos refrescos de los valores de portada (cada 60 s).
TEST_F(GestorEnlaces, RejillaQuietaDuranteDosRefrescosDePortada)
{
    ASSERT_NO_FATAL_FAILURE(entrarEnGestor());
    comprobarFotograma(u"rejilla"_s);
    nube().olvidarPeticiones();
    // Nada se toca: el reloj corre como con la aplicación abierta.
    quieto(GestorEnlacesEstado::periodoPortada * 2 + 5s);
    EXPECT_GE(static_cast<int>(nube().peticiones().size()), 2) << "la portada no se refrescó";
    comprobarFotograma(u"rejilla_tras_dos_refrescos"_s);
}

// El lápiz del grupo del supermercado abre su asistente; "Eliminar grupo" de "Más opciones" pregunta dentro
// de la ventana. "Cancelar" no toca nada; "Eliminar" lo borra, cierra el asistente y sus dos enlaces vuelven
// sueltos a la rejilla.
TEST_F(GestorEnlaces, UnGrupoSeEliminaDesdeSuLapizTrasLaPregunta)
{
    ASSERT_NO_FATAL_FAILURE(entrarEnGestor());
    ASSERT_EQ(grupos(), 1);
    EXPECT_FALSE(seVeTarjeta(u"Sala de máquinas"_s)) << "el enlace del grupo ya está suelto";
    auto* tarjeta = qobject_cast<TarjetaEnlace*>(conTexto(u"Supermercado Centro"_s));
    ASSERT_TRUE(tarjeta);
    const auto lapiz = tarjeta->insignias().editar;
    ASSERT_TRUE(lapiz) << "la tarjeta del grupo no tiene lápiz";
    moverA(tarjeta);
    asentar();
    clic(tarjeta, lapiz->center().toPoint());
    ASSERT_TRUE(esperarQue([&] { return conTexto(u"Editar grupo"_s) != nullptr; }))
        << "no se abre el asistente del grupo";
    asentar();
    comprobarFotograma(u"asistente"_s);

    ASSERT_NO_FATAL_FAILURE(pedirEliminarGrupo());
    comprobarFotograma(u"pregunta"_s);
    captura(u"pregunta"_s);
    clic(llamado(u"cancelarEliminarGrupo"_s));
    ASSERT_TRUE(esperarQue([&] { return llamado(u"confirmarEliminarGrupo"_s) == nullptr; }))
        << "«Cancelar» no cierra la pregunta";
    asentar();
    EXPECT_TRUE(conTexto(u"Editar grupo"_s)) << "«Cancelar» cerró también el asistente";
    EXPECT_EQ(grupos(), 1);

    // Un clic fuera de la pregunta tampoco elimina.
    ASSERT_NO_FATAL_FAILURE(pedirEliminarGrupo());
    clicVentana(QPoint(8, ventana()->height() - 8));
    ASSERT_TRUE(esperarQue([&] { return llamado(u"confirmarEliminarGrupo"_s) == nullptr; }))
        << "un clic fuera no cierra la pregunta";
    asentar();
    EXPECT_TRUE(conTexto(u"Editar grupo"_s));
    EXPECT_EQ(grupos(), 1);

    ASSERT_NO_FATAL_FAILURE(pedirEliminarGrupo());
    clic(llamado(u"confirmarEliminarGrupo"_s));
    ASSERT_TRUE(esperarQue([&] { return conTexto(u"Editar grupo"_s) == nullptr; }))
        << "el asistente no se cierra al eliminar";
    ASSERT_TRUE(esperarQue([&] {
        return seVeTarjeta(u"Sala de máquinas"_s) && seVeTarjeta(u"Climatización"_s);
    })) << "los enlaces del grupo no vuelven sueltos a la rejilla";
    asentar();
    EXPECT_FALSE(seVeTarjeta(u"Supermercado Centro"_s));
    EXPECT_EQ(grupos(), 0);
    comprobarFotograma(u"rejilla_sin_grupo"_s);
    captura(u"rejilla_sin_grupo"_s);
}

} // namespace GestorEnlacesTest
