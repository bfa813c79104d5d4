// El gestor de carruseles en manos de un administrador, desde "Usuarios y Configuración": añade una imagen al
// carrusel del inicio de sesión con el selector de archivos, la sube arriba arrastrándola por su asa, borra
// otra con su pregunta, cambia el diseño de la tarjeta de Inicio y, al cerrar sesión, la tira del inicio de
// sesión enseña la imagen nueva y ya no la borrada.

#include "Fotogramas.h"
#include "Recorrido.h"

#include "BaseDatosPrueba.h"

#include "Kit/Marco/BrandAppBar.h"
#include "Main/InicioSesion/CarruselService.h"
#include "Main/InicioSesion/LogoCarousel.h"
#include "Main/Navegacion/Pestanas/Usuarios/GestorCarrusel/CarruselController.h"
#include "Main/Navegacion/Pestanas/Usuarios/GestorCarrusel/GestorCarruselScreen.h"
#include "Main/Navegacion/Pestanas/Usuarios/GestorCarrusel/PiezasGestorCarrusel.h"
#include "Main/Navegacion/Pestanas/Usuarios/GestorCarrusel/ReglasCarrusel.h"
#include "Main/Navegacion/Pestanas/Usuarios/GestorCarrusel/VarianteInicioController.h"
#include "Main/Navegacion/Pestanas/Usuarios/UsuariosScreen.h"

#include <QApplication>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace GestorCarruselRecorridoTest {

// First column of the first row, or an empty string when the query returns nothing, so a polling
// condition can compare it before the row exists.
std::string columna(const std::string& sql, const std::vector<std::string>& parametros = {})
{
    const auto f = BaseDatosPrueba::instancia().consultar(sql, parametros);
    return f.empty() || f[0].empty() ? std::string() : f[0][0];
}

// Contesta el selector de archivos de Qt cuando se abre (corre dentro de su propio bucle): teclea la ruta en
// su campo de nombre, como una persona, e Intro.
class ContestadorSelector : public QObject
{
public:
    // Polls every 50 ms from construction. The timer keeps firing inside the dialog's nested event
    // loop, so the object must exist before the click that opens the dialog.
    explicit ContestadorSelector(QString ruta) : _ruta(std::move(ruta))
    {
        connect(&_mirar, &QTimer::timeout, this, [this] { mirar(); });
        _mirar.start(50);
    }
    bool contestado() const { return _contestado; }

private:
    void mirar()
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* d = qobject_cast<QFileDialog*>(w);
            // Keys go to the native window, so it has to be exposed before typing starts.
            if (!d || !d->isVisible() || !d->windowHandle() || !d->windowHandle()->isExposed())
                continue;
            auto* nombre = d->findChild<QLineEdit*>(u"fileNameEdit"_s);
            // Keys sent to a window reach its focused widget; until the name field has focus the
            // path would land elsewhere, so the next tick tries again.
            if (!nombre || !nombre->hasFocus())
                continue;
            // Stopped before typing so no later tick can enter the path twice. Each object
            // therefore answers a single dialog.
            _mirar.stop();
            // toLatin1 turns characters outside Latin-1 into a null character, so the path must
            // stay within that set.
            for (QChar c : std::as_const(_ruta))
                QTest::keyClick(d->windowHandle(), c.toLatin1());
            // True means the path has been typed, not that the image has been uploaded; the test
            // waits for that separately.
            _contestado = true;
            QTest::keyClick(d->windowHandle(), Qt::Key_Return);
            return;
        }
    }

    QString _ruta;
    QTimer _mirar;
    bool _contestado = false;
};

class GestorCarruselRecorrido : public Recorrido::Prueba
{
protected:
    void SetUp() override
    {
        // Antes de abrir la ventana: la tira del inicio de sesión lee su lista al aparecer.
        BaseDatosPrueba::instancia().ejecutar(
            "DELETE FROM public.carousel_imagenes;"
            "DELETE FROM storage.objects WHERE bucket_id = 'carousel-imagenes';"
            "INSERT INTO public.carousel_imagenes (url, pantalla, orden, activo) VALUES "
            "('lib/assets/logo3.png', 'login', 0, true), ('lib/assets/logo4.png', 'login', 1, true);"
            "UPDATE public.configuracion_inicio SET carrusel_variante = 'clasico'");
        // The lists may be cached from an earlier test in the same process, which would hide the
        // rows just inserted.
        for (const char* p : {"login", "inicio", "inicio_clientes"})
            CarruselService::clearCache(QString::fromLatin1(p));
        Recorrido::Prueba::SetUp();
    }

    // Pulsa, arrastra con pasos cortos y suelta, como una mano.
    void arrastrar(QWidget* w, QPoint desde, QPoint hasta)
    {
        // Events are sent to the top-level window, so both points are translated from the widget's
        // coordinates to the window's.
        const QPoint a = w->mapTo(ventana(), desde);
        const QPoint b = w->mapTo(ventana(), hasta);
        QTest::mouseMove(ventana()->windowHandle(), a);
        avanzar(48ms);
        QTest::mousePress(ventana()->windowHandle(), Qt::LeftButton, Qt::NoModifier, a);
        // Ten equal steps, the last landing exactly on b: a drag of 120 pixels upwards moves 12
        // per step, with 16 ms of clock between them.
        for (int i = 1; i <= 10; ++i) {
            QTest::mouseMove(ventana()->windowHandle(), a + (b - a) * i / 10);
            avanzar(16ms);
        }
        QTest::mouseRelease(ventana()->windowHandle(), Qt::LeftButton, Qt::NoModifier, b);
        avanzar(48ms);
    }

    // File names in the controller's row order. Dropping the folder lets a bundled asset and an
    // uploaded image be compared the same way.
    QStringList nombres(CarruselPanel* p) const
    {
        QStringList r;
        for (const auto& f : p->controlador()->filas())
            r << ReglasCarrusel::nombreDe(f.url);
        return r;
    }
};

TEST_F(GestorCarruselRecorrido, AnadeOrdenaBorraCambiaElDisenoYElInicioDeSesionLoVe)
{
    QTemporaryDir dir;
    const QString png = dir.filePath(u"logo-recorrido.png"_s);
    QImage imagen(360, 120, QImage::Format_RGB32);
    imagen.fill(QColor(20, 110, 60));
    // The temporary painter dies at the end of this statement, so the drawing is finished before
    // the image is saved.
    QPainter(&imagen).fillRect(QRect(40, 30, 280, 60), Qt::white);
    ASSERT_TRUE(imagen.save(png, "PNG"));

    cambiarTamano(QSize(1280, 800));
    iniciarSesion(Recorrido::administrador());
    irAPestana(u"Usuarios y Configuración"_s);
    ASSERT_TRUE(esperarQue([&] { return conTexto(u"Gestor de carrusel"_s) != nullptr; }));
    asentar();
    clicEn(u"Gestor de carrusel"_s);
    GestorCarruselScreen* g = nullptr;
    // The screen pointer is looked up again on each attempt, and the wait ends when neither the
    // panels nor the design selector are still loading.
    ASSERT_TRUE(esperarQue([&] {
        g = llamado<GestorCarruselScreen>(u"gestorCarrusel"_s);
        if (!g)
            return false;
        for (CarruselPanel* p : g->paneles())
            if (p->controlador()->cargando())
                return false;
        return !g->selector()->controlador()->cargando();
    })) << "el gestor no carga";
    asentar();
    ASSERT_TRUE(g->enColumnas());
    CarruselPanel* login = g->panel(u"login"_s);
    ASSERT_EQ(nombres(login), (QStringList{u"logo3.png"_s, u"logo4.png"_s}));
    EXPECT_EQ(login->textoCuenta(), u"2 imagenes · arrastra para reordenar"_s);
    // SetUp deleted all carousel rows and inserted some for 'login' alone, so this panel has
    // nothing to list.
    EXPECT_EQ(g->panel(u"inicio"_s)->estadoVisible(), 1) << "sin imágenes, su estado vacío";
    EXPECT_TRUE(conTexto(u"Aún no hay imágenes"_s));
    comprobarFotograma(u"gestor"_s);
    captura(u"gestor"_s);

    // Añadir con el selector de archivos.
    ContestadorSelector contestador(png);
    // The answerer is already polling, so it can respond even if this click does not return until
    // the dialog closes.
    clic(login->botonAnadir());
    ASSERT_TRUE(esperarQue([&] { return contestador.contestado(); })) << "no se abre el selector";
    // Rows, upload flag and item widgets are all awaited, because the steps below index both
    // filas() and items() at 2.
    ASSERT_TRUE(esperarQue([&] {
        return login->controlador()->filas().size() == 3 && !login->controlador()->subiendo() &&
               login->items().size() == 3;
    })) << "la imagen no se añade";
    ASSERT_TRUE(esperarQue([&] { return conTexto(u"Imagen añadida"_s) != nullptr; }));
    const QString nueva = ReglasCarrusel::nombreDe(login->controlador()->filas()[2].url);
    EXPECT_TRUE(nueva.startsWith(u"carousel_login_"_s) && nueva.endsWith(u".png"_s)) << nueva.toStdString();
    // The seeded rows hold orders 0 and 1, so an image appended at the end must be stored with 2.
    EXPECT_EQ(columna("SELECT orden::text FROM public.carousel_imagenes WHERE url LIKE '%' || $1",
                      {nueva.toStdString()}),
              "2");
    asentar();

    // Arrastrarla por su asa hasta arriba.
    PiezasGestorCarrusel::ItemCarrusel* ultima = login->items()[2];
    PiezasGestorCarrusel::ItemCarrusel* primera = login->items()[0];
    QWidget* asa = ultima->asa();
    // The drop point, 4 pixels below the top edge of the first item, is expressed in the handle's
    // own coordinates; as that item lies above, its y is negative. Just the y is used, so the drag
    // stays vertical.
    const QPoint arriba = asa->mapFromGlobal(primera->mapToGlobal(QPoint(primera->width() / 2, 4)));
    arrastrar(asa, asa->rect().center(), QPoint(asa->rect().center().x(), arriba.y()));
    ASSERT_TRUE(esperarQue([&] {
        return nombres(login) == QStringList{nueva, u"logo3.png"_s, u"logo4.png"_s};
    })) << nombres(login).join(u',').toStdString();
    // The panel can show the new order before it is stored, so the table is polled as well. The
    // expression strips everything up to the last slash, leaving bare names in saved order.
    ASSERT_TRUE(esperarQue([&] {
        return columna("SELECT string_agg(regexp_replace(url, '^.*/', ''), ',' ORDER BY orden) FROM "
                       "public.carousel_imagenes WHERE pantalla = 'login'") ==
               nueva.toStdString() + ",logo3.png,logo4.png";
    })) << "el orden no se guarda";
    asentar();

    // Borrar logo4 con su pregunta.
    clic(login->items()[2]->botonEliminar());
    QWidget* confirmar = nullptr;
    ASSERT_TRUE(esperarQue([&] { return (confirmar = llamado(u"confirmarEliminarImagen"_s)) != nullptr; }));
    EXPECT_TRUE(conTexto(u"¿Eliminar esta imagen del carrusel de \"Login y registro\"?"_s));
    asentar();
    captura(u"pregunta"_s);
    clic(confirmar);
    // Exact equality proves both that logo4 is gone and that the dragged order survived the
    // deletion.
    ASSERT_TRUE(esperarQue([&] { return nombres(login) == QStringList{nueva, u"logo3.png"_s}; }));
    ASSERT_TRUE(esperarQue([&] { return conTexto(u"Imagen eliminada"_s) != nullptr; }));
    EXPECT_EQ(login->textoCuenta(), u"2 imagenes · arrastra para reordenar"_s);

    // El diseño de la tarjeta de Inicio.
    clic(llamado(u"opcion_nuevo"_s));
    // SetUp left this value at 'clasico', so reading 'nuevo' can't be a leftover from an earlier
    // run.
    ASSERT_TRUE(esperarQue(
        [&] { return columna("SELECT carrusel_variante FROM public.configuracion_inicio") == "nuevo"; }));
    ASSERT_TRUE(esperarQue([&] { return conTexto(u"Tarjeta de Inicio actualizada"_s) != nullptr; }));
    asentar();
    comprobarFotograma(u"gestor_cambiado"_s);
    captura(u"gestor_cambiado"_s);

    // Volver y cerrar sesión: la tira del inicio de sesión lee la lista nueva.
    clic(g->barra()->botonAtras());
    auto* usuarios = llamado<UsuariosScreen>(QString());
    // The window may hold more than one screen of this type, so a visible one is chosen; the wait
    // then lasts until it reports no overlay, meaning the manager has closed.
    ASSERT_TRUE(esperarQue([&] {
        for (auto* u : ventana()->findChildren<UsuariosScreen*>())
            if (Recorrido::seVe(u))
                usuarios = u;
        return usuarios && usuarios->overlay() == UsuariosScreen::Overlay::Ninguna;
    }));
    asentar();
    irAPestana(u"Ajustes"_s);
    QWidget* sesion = nullptr;
    ASSERT_TRUE(esperarQue([&] { return (sesion = llamado(u"botonSesion"_s)) != nullptr; }));
    asentar();
    clic(sesion);
    LogoCarousel* tira = nullptr;
    ASSERT_TRUE(esperarQue([&] {
        // Reset on each attempt so a strip found earlier, perhaps hidden or destroyed since, is
        // never reused.
        tira = nullptr;
        for (auto* t : ventana()->findChildren<LogoCarousel*>())
            if (Recorrido::seVe(t))
                tira = t;
        if (!tira)
            return false;
        QStringList n;
        for (const QString& u : tira->imagenes())
            n << ReglasCarrusel::nombreDe(u);
        // Before login the table held logo3 and logo4, so this match requires a list read after
        // the changes. It checks order as well as content.
        return n == QStringList{nueva, u"logo3.png"_s};
    })) << "la tira del inicio de sesión no enseña la lista nueva en el orden del gestor";
    asentar();
    captura(u"inicio_sesion"_s);
}

} // namespace GestorCarruselRecorridoTest
