// "Mis Instalaciones" en manos de una persona: el filtro de ubicación sobre el mapa, una consigna
// escrita y confirmada por el equipo, la rejilla quieta mientras se refrescan los valores de portada, un
// grupo eliminado desde su lápiz y la visibilidad de datos de un usuario del grupo con sus tres límites.

#include "ApoyoGestor.h"
#include "Fotogramas.h"

#include "Kit/Asistente/BarraInferiorAsistente.h"
#include "Kit/Asistente/MenuAccionesAsistente.h"
#include "Kit/Flotantes/MenuEmergenteShell.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/MisInstalaciones/FiltroUbicacionDialog.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/MisInstalaciones/GestorEnlacesController.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/MisInstalaciones/TarjetaEnlace.h"
#include "Vivo/Controles/ControlesController.h"

#include "BaseDatosPrueba.h"

#include "Dravium/RangoGrafica.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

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

    // Rueda sobre el área que desplaza al widget hasta que se ve entero y nada lo tapa (falla si no llega).
    void traerAVista(const std::function<QWidget*()>& buscar)
    {
        for (int i = 0; i < 40; ++i) {
            QWidget* w = buscar();
            ASSERT_TRUE(w) << "no está";
            QScrollArea* area = nullptr;
            for (QWidget* p = w->parentWidget(); p && !area; p = p->parentWidget())
                area = qobject_cast<QScrollArea*>(p);
            ASSERT_TRUE(area) << "no está en un área con desplazamiento";
            const QPoint centro = w->mapTo(ventana(), w->rect().center());
            QWidget* encima = ventana()->childAt(centro);
            const bool entero = Recorrido::seVe(w) && w->visibleRegion().boundingRect() == w->rect() &&
                                encima && (encima == w || w->isAncestorOf(encima));
            if (entero)
                return;
            const int arriba = w->mapTo(area->viewport(), QPoint(0, 0)).y();
            // La rueda sobre la barra de la vista: un suceso de rueda que no es del sistema no sube a los
            // padres, y sobre el contenido no movería nada.
            QScrollBar* barra = area->verticalScrollBar();
            rueda(barra, barra->rect().center(), arriba < 0 ? 1 : -1);
            avanzar(120ms);
        }
        QWidget* w = buscar();
        QScrollArea* area = nullptr;
        for (QWidget* p = w->parentWidget(); p && !area; p = p->parentWidget())
            area = qobject_cast<QScrollArea*>(p);
        const QPoint centro = w->mapTo(ventana(), w->rect().center());
        QWidget* encima = ventana()->childAt(centro);
        FAIL() << "la rueda no lo trae a la vista: " << w->objectName().toStdString() << " en "
               << w->mapTo(area->viewport(), QPoint(0, 0)).y() << " de " << area->viewport()->height()
               << ", barra " << area->verticalScrollBar()->value() << "/"
               << area->verticalScrollBar()->maximum() << ", encima "
               << (encima ? encima->metaObject()->className() : "nada") << " "
               << (encima ? encima->objectName().toStdString() : std::string()) << ", región "
               << w->visibleRegion().boundingRect().height() << "/" << w->height();
    }

    // Lo que el asistente guardó como política del usuario: severidades, días y minutos, como texto.
    static std::vector<std::string> politicaGuardada(const QString& usuario)
    {
        const auto filas = BaseDatosPrueba::instancia().consultar(
            "SELECT array_to_string(ARRAY(SELECT unnest(alarmas_severidades) ORDER BY 1), ','), "
            "coalesce(alarmas_dias_max::text, ''), "
            "coalesce(graficas_minutos_max::text, '') FROM public.usuarios WHERE id = '" +
            usuario.toStdString() + "'");
        return filas.empty() ? std::vector<std::string>{} : filas[0];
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
    captura(u"filtro_elegido"_s);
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
    quieto(GestorEnlacesController::periodoPortada * 2 + 5s);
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

// Un usuario añadido al grupo, con sus tres límites puestos desde el editor de visibilidad de datos: los
// interruptores, un 0 tecleado que se rechaza con su aviso, los días tecleados que sí valen, un chip más de
// severidad y otro rango; al guardar, la política queda en su fila de usuarios tal como se eligió.
TEST_F(GestorEnlaces, VisibilidadDeDatosConSusTresLimites)
{
    ASSERT_NO_FATAL_FAILURE(entrarEnGestor());
    auto* tarjeta = qobject_cast<TarjetaEnlace*>(conTexto(u"Supermercado Centro"_s));
    ASSERT_TRUE(tarjeta && tarjeta->insignias().editar);
    moverA(tarjeta);
    asentar();
    clic(tarjeta, tarjeta->insignias().editar->center().toPoint());
    ASSERT_TRUE(esperarQue([&] { return conTexto(u"Editar grupo"_s) != nullptr; }))
        << "no se abre el asistente del grupo";
    asentar();
    QWidget* asistente = deClase("GrupoEnlacesFormScreen");
    ASSERT_TRUE(asistente);
    clicEn(u"Usuarios"_s, asistente);
    ASSERT_TRUE(esperarQue([&] { return deClase("BotonAnadirAsistente", asistente) != nullptr; }))
        << "no llega el paso de usuarios";
    asentar();
    clic(deClase("BotonAnadirAsistente", asistente));
    ASSERT_TRUE(esperarQue([&] { return llamado(u"filaPicker"_s) != nullptr; })) << "no se abre el selector";
    asentar();
    clic(llamado(u"filaPicker"_s));
    QWidget* caja = nullptr;
    ASSERT_TRUE(esperarQue([&] {
        for (QWidget* w : asistente->findChildren<QWidget*>())
            if (w->objectName().startsWith(u"usuario-"_s) && Recorrido::seVe(w))
                caja = w;
        return caja != nullptr && llamado(u"filaPicker"_s) == nullptr;
    })) << "el usuario elegido no llega al grupo";
    asentar();
    const QString usuario = caja->objectName().mid(u"usuario-"_s.size());
    clic(llamado(u"filaUsuario"_s));
    ASSERT_TRUE(esperarQue([&] { return deClase("VisibilidadDatosConfig", asistente) != nullptr; }))
        << "no se abren sus permisos con el editor";
    asentar();
    // Lo puesto en el asistente con ese nombre, se vea o no (la rueda puede haberlo dejado fuera de la
    // vista).
    const auto puesto = [&](const QString& nombre) -> QWidget* {
        for (auto* w : asistente->findChildren<QWidget*>(nombre))
            if (w->isVisible())
                return w;
        return nullptr;
    };
    const auto interruptor = [&](const QString& fila) {
        return qobject_cast<QAbstractButton*>(puesto(u"interruptor_"_s + fila));
    };
    // Para leer basta con que esté puesto (la rueda puede haberlo dejado fuera de la vista).
    const auto subtitulo = [&](const QString& fila) {
        for (auto* l : asistente->findChildren<QLabel*>(u"subtitulo_"_s + fila))
            if (l->isVisible())
                return l->text();
        return QString();
    };
    // Cada cambio rehace el editor: cada paso busca de nuevo lo que pulsa.
    for (const QString& fila : {u"severidades"_s, u"dias"_s, u"minutos"_s}) {
        ASSERT_NO_FATAL_FAILURE(traerAVista([&] { return interruptor(fila); }));
        clic(interruptor(fila));
        ASSERT_TRUE(esperarQue([&] {
            return interruptor(fila) && interruptor(fila)->accessibleName() == u"activado"_s;
        })) << fila.toStdString()
            << " no se enciende";
        asentar();
    }
    EXPECT_EQ(subtitulo(u"severidades"_s), u"Solo verá: Crítica, Alta"_s);
    EXPECT_EQ(subtitulo(u"dias"_s), u"Solo verá alarmas de los últimos 7 días"_s);
    EXPECT_EQ(subtitulo(u"minutos"_s), u"Solo hasta: "_s + RangoGrafica(RangoGrafica::tresHoras).etiqueta());

    // Un 0 no cambia el límite y se dice; 14 sí, una vez pasada la pausa.
    const QString avisoCero = u"El histórico debe ser de al menos 1 día. Se mantiene el límite anterior."_s;
    ASSERT_NO_FATAL_FAILURE(traerAVista([&] { return puesto(u"campoDias"_s); }));
    clic(puesto(u"campoDias"_s));
    tecla(Qt::Key_A, Qt::ControlModifier);
    teclear(u"0"_s);
    ASSERT_TRUE(esperarQue([&] { return conTexto(avisoCero) != nullptr; })) << "el 0 no se avisa";
    EXPECT_EQ(subtitulo(u"dias"_s), u"Solo verá alarmas de los últimos 7 días"_s);
    captura(u"aviso_cero"_s);
    asentar();
    clic(puesto(u"campoDias"_s));
    tecla(Qt::Key_A, Qt::ControlModifier);
    teclear(u"14"_s);
    ASSERT_TRUE(esperarQue([&] {
        return subtitulo(u"dias"_s) == u"Solo verá alarmas de los últimos 14 días"_s;
    })) << subtitulo(u"dias"_s).toStdString();
    QLineEdit* campo = nullptr;
    for (auto* c : asistente->findChildren<QLineEdit*>(u"campoDias"_s))
        if (c->isVisible())
            campo = c;
    ASSERT_TRUE(campo);
    EXPECT_EQ(campo->text(), u"14"_s);

    const auto chipDe = [&](const QString& fila, const QString& texto) -> QWidget* {
        if (QWidget* limite = puesto(u"limite_"_s + fila))
            for (auto* b : limite->findChildren<QAbstractButton*>())
                if (b->text() == texto && b->isVisible())
                    return b;
        return nullptr;
    };
    ASSERT_NO_FATAL_FAILURE(traerAVista([&] { return chipDe(u"severidades"_s, u"Media"_s); }));
    clic(chipDe(u"severidades"_s, u"Media"_s));
    ASSERT_TRUE(esperarQue([&] {
        return subtitulo(u"severidades"_s) == u"Solo verá: Crítica, Alta, Media"_s;
    })) << subtitulo(u"severidades"_s).toStdString();
    const QString semana = RangoGrafica(RangoGrafica::unaSemana).etiqueta();
    ASSERT_NO_FATAL_FAILURE(traerAVista([&] { return chipDe(u"minutos"_s, semana); }));
    clic(chipDe(u"minutos"_s, semana));
    ASSERT_TRUE(esperarQue([&] { return subtitulo(u"minutos"_s) == u"Solo hasta: "_s + semana; }))
        << subtitulo(u"minutos"_s).toStdString();
    asentar();
    ASSERT_NO_FATAL_FAILURE(traerAVista([&] { return puesto(u"limite_minutos"_s); }));
    asentar();
    comprobarFotograma(u"tres_limites"_s);
    captura(u"tres_limites"_s);

    auto* barra = asistente->findChild<BarraInferiorAsistente*>();
    ASSERT_TRUE(barra && barra->botonPrincipal());
    clic(barra->botonPrincipal());
    ASSERT_TRUE(esperarQue([&] { return conTexto(u"Editar grupo"_s) == nullptr; }))
        << "el asistente no se cierra al guardar";
    const qint64 semanaMinutos = RangoGrafica(RangoGrafica::unaSemana).minutos();
    EXPECT_EQ(politicaGuardada(usuario),
              (std::vector<std::string>{"critical,high,medium", "14", std::to_string(semanaMinutos)}));
}

} // namespace GestorEnlacesTest
