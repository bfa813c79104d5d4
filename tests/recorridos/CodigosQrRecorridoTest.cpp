// La pestaña "Códigos QR" en manos de una persona: crea un grupo, arrastra un código encima, entra en él y
// vuelve por la miga de pan, fija un código, busca en todos los niveles, mueve un grupo con el selector,
// guarda un código como PNG y descarga un grupo como ZIP; y en otro camino crea un código web con la
// dirección sin esquema y otro aspecto, lo renombra, lo abre y copia su enlace, y abre los registros de otro,
// busca en ellos, copia un email y los exporta a CSV. Bajo el Xvfb de las pruebas, con las animaciones
// puestas, el ratón y el teclado de verdad y la comprobación de que lo que enseña la ventana es lo que pinta
// de nuevo el mismo estado.

#include "Fotogramas.h"
#include "Recorrido.h"

#include "BaseDatosPrueba.h"
#include "Esperar.h"

#include "Kit/Marco/SnackBarUtils.h"
#include "Kit/Rejilla/GridReordenable.h"
#include "Main/Navegacion/Pestanas/CodigosQr/CodigosQrController.h"
#include "Main/Navegacion/Pestanas/CodigosQr/CodigosQrScreen.h"
#include "Main/Navegacion/Pestanas/CodigosQr/DialogoQr.h"
#include "Main/Navegacion/Pestanas/CodigosQr/DialogosGruposQr.h"
#include "Main/Navegacion/Pestanas/CodigosQr/RegistrosQr.h"
#include "Main/Navegacion/Pestanas/CodigosQr/TarjetasCodigosQr.h"
#include "Main/Navegacion/Pestanas/CodigosQr/VistaQr.h"

#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace CodigosQrRecorridoTest {

std::string columna(const std::string& sql, const std::vector<std::string>& p = {})
{
    const auto f = BaseDatosPrueba::instancia().consultar(sql, p);
    return f.empty() ? std::string() : f[0][0];
}

class CodigosQrRecorrido : public Recorrido::Prueba
{
protected:
    void SetUp() override
    {
        Recorrido::Prueba::SetUp();
        limpiar();
        auto& bd = BaseDatosPrueba::instancia();
        ferias =
            bd.consultar("INSERT INTO public.qr_grupos (nombre) VALUES ('Ferias rq') RETURNING id")[0][0];
        bd.consultar(
            "INSERT INTO public.codigos_qr (codigo, nombre, url, grupo_id, creado_en) VALUES "
            "('rqrb0001', 'Cartel feria', 'https://feria.velmora.test', $1::bigint, now() - interval "
            "'4 hours') RETURNING id",
            {ferias});
        const auto ids = bd.consultar(
            "INSERT INTO public.codigos_qr (codigo, nombre, url, escaneos, creado_en) VALUES "
            "('rqrb0002', 'Puerta principal', 'https://puerta.velmora.test', 12, now() - interval '3 "
            "hours'), "
            "('rqrb0003', 'Sala de máquinas', 'https://sala.velmora.test', 0, now() - interval '2 hours') "
            "RETURNING id");
        puerta = ids[0][0];
        sala = ids[1][0];
        ASSERT_TRUE(_dir.isValid());
    }

    void TearDown() override
    {
        limpiar();
        Recorrido::Prueba::TearDown();
    }

    static void limpiar()
    {
        BaseDatosPrueba::instancia().ejecutar(
            "DELETE FROM public.codigos_qr WHERE codigo LIKE 'rqrb%' OR nombre IN ('Web rq', 'Web rq nueva');"
            "UPDATE public.qr_grupos SET padre_id = NULL WHERE nombre IN ('Ferias rq', 'Obras rq');"
            "DELETE FROM public.qr_grupos WHERE nombre IN ('Ferias rq', 'Obras rq');"
            "DELETE FROM public.qr_orden");
    }

    CodigosQrScreen* pestana()
    {
        for (auto* p : ventana()->findChildren<CodigosQrScreen*>())
            if (Recorrido::seVe(p))
                return p;
        return nullptr;
    }

    QWidget* azulejo(const QString& clave)
    {
        CodigosQrScreen* p = pestana();
        return p ? p->azulejo(clave) : nullptr;
    }

    // Pulsa "Más" de un azulejo y la entrada del menú que se abre.
    void menu(const QString& clave, const QString& entrada)
    {
        auto* a = dynamic_cast<AzulejoQr*>(azulejo(clave));
        ASSERT_TRUE(a) << clave.toStdString();
        clic(a->botonMas());
        QMenu* m = nullptr;
        ASSERT_TRUE(esperarQue([&] {
            m = a->menuAbierto();
            return m && m->isVisible();
        })) << "no se abre el menú";
        avanzar(200ms);
        for (QAction* act : m->actions())
            if (act->text() == entrada) {
                const QPoint punto = m->actionGeometry(act).center();
                QTest::mouseMove(m->windowHandle(), punto);
                avanzar(48ms);
                QTest::mouseClick(m->windowHandle(), Qt::LeftButton, Qt::NoModifier, punto);
                avanzar(48ms);
                return;
            }
        ADD_FAILURE() << "el menú no tiene " << entrada.toStdString();
    }

    // Arrastra con el botón pulsado de un punto a otro (en coordenadas de los widgets) y, antes de soltar,
    // deja que `antes` mire.
    void arrastrar(QWidget* desde, QPoint a, QWidget* hasta, QPoint b,
                   const std::function<void()>& antes = {})
    {
        QWindow* v = ventana()->windowHandle();
        const QPoint pa = desde->mapTo(ventana(), a);
        const QPoint pb = hasta->mapTo(ventana(), b);
        QTest::mouseMove(v, pa);
        avanzar(48ms);
        QTest::mousePress(v, Qt::LeftButton, Qt::NoModifier, pa);
        avanzar(48ms);
        for (int i = 1; i <= 12; ++i) {
            QTest::mouseMove(v, pa + (pb - pa) * i / 12);
            avanzar(24ms);
        }
        // Sobre el grupo, en el centro de su celda: el destino se marca sin esperar.
        avanzar(400ms);
        if (antes)
            antes();
        QTest::mouseRelease(v, Qt::LeftButton, Qt::NoModifier, pb);
        avanzar(48ms);
    }

    bool mensaje(const QString& texto)
    {
        for (QWidget* w :
             ventana()->findChildren<QWidget*>(QString::fromLatin1(SnackBarUtils::nombreTarjeta)))
            for (QLabel* l : w->findChildren<QLabel*>())
                if (l->text() == texto)
                    return true;
        return false;
    }

    // Escribe la ruta en el diálogo de guardar que se abra y acepta.
    void guardarEn(const QString& ruta, const QString& sugerido)
    {
        QFileDialog* d = nullptr;
        ASSERT_TRUE(esperarQue([&] {
            for (QFileDialog* x : ventana()->findChildren<QFileDialog*>(u"guardarCodigosQr"_s))
                if (x->isVisible())
                    d = x;
            return d != nullptr;
        })) << "no se abre el diálogo de guardar";
        avanzar(300ms);
        auto* nombre = d->findChild<QLineEdit*>(u"fileNameEdit"_s);
        ASSERT_TRUE(nombre);
        EXPECT_EQ(nombre->text(), sugerido);
        tecla(Qt::Key_A, Qt::ControlModifier);
        teclear(ruta);
        tecla(Qt::Key_Return);
    }

    std::string ferias, puerta, sala;
    QTemporaryDir _dir;
};

TEST_F(CodigosQrRecorrido, GruposArrastreMigasFijadoBusquedaSelectorYDescargas)
{
    cambiarTamano(QSize(1280, 800));
    iniciarSesion(Recorrido::administrador());
    // La pestaña está en el grupo «Herramientas» del menú, cerrado al entrar.
    ASSERT_TRUE(esperarQue([&] { return conTexto(u"Herramientas"_s) != nullptr; }));
    clicEn(u"Herramientas"_s);
    asentar();
    ASSERT_NO_FATAL_FAILURE(irAPestana(u"Códigos QR"_s));
    ASSERT_TRUE(esperarQue([&] {
        return pestana() && pestana()->estado() == CodigosQrScreen::Estado::Nivel &&
               azulejo(QString::fromStdString("qr:" + puerta));
    })) << "la pestaña no carga";
    asentar();
    CodigosQrScreen* p = pestana();
    comprobarFotograma(u"arriba"_s);
    comprobarTextos(u"arriba"_s);
    captura(u"arriba"_s);

    // Un grupo nuevo con el botón de la cabecera.
    clic(p->botonNuevoGrupo());
    QLineEdit* campo = nullptr;
    ASSERT_TRUE(esperarQue([&] { return (campo = llamado<QLineEdit>(u"campoPedirTexto"_s)) != nullptr; }));
    asentar();
    EXPECT_TRUE(conTexto(u"Para ordenar los códigos QR"_s));
    teclear(u"Obras rq"_s);
    tecla(Qt::Key_Return);
    std::string obras;
    ASSERT_TRUE(esperarQue([&] {
        obras = columna("SELECT id FROM public.qr_grupos WHERE nombre = 'Obras rq'");
        return !obras.empty() && azulejo(QString::fromStdString("grupo:" + obras));
    })) << "el grupo no aparece";
    EXPECT_TRUE(esperarQue([&] { return mensaje(u"Grupo creado"_s); }));
    asentar();
    quieto(3500ms);

    // "Puerta principal" arrastrado encima del grupo: la pista del grupo y el código dentro.
    const QString clavePuerta = QString::fromStdString("qr:" + puerta);
    const QString claveObras = QString::fromStdString("grupo:" + obras);
    QWidget* codigo = azulejo(clavePuerta);
    QWidget* grupo = azulejo(claveObras);
    ASSERT_TRUE(codigo && grupo);
    arrastrar(codigo, QPoint(220, codigo->height() / 2), grupo,
              QPoint(grupo->width() / 2, grupo->height() / 2), [&] {
                  EXPECT_EQ(p->rejilla()->destinoResaltado(), claveObras);
                  EXPECT_EQ(p->rejilla()->textoPista(), u"Suelta para meterlo en el grupo"_s);
                  captura(u"arrastre"_s);
              });
    ASSERT_TRUE(esperarQue([&] {
        return columna("SELECT grupo_id FROM public.codigos_qr WHERE id = $1", {puerta}) == obras;
    })) << "el código no entra en el grupo";
    EXPECT_TRUE(esperarQue([&] { return mensaje(u"Movido a «Obras rq»"_s); }));
    ASSERT_TRUE(esperarQue([&] { return !azulejo(clavePuerta) && azulejo(claveObras); }));
    asentar();
    quieto(3500ms);

    // Dentro del grupo y de vuelta por la miga "Códigos QR".
    grupo = azulejo(claveObras);
    clic(grupo, QPoint(240, grupo->height() - 30));
    ASSERT_TRUE(esperarQue([&] { return p->controlador()->actual() == std::stoll(obras); }));
    ASSERT_TRUE(esperarQue([&] { return p->migas().size() == 2 && azulejo(clavePuerta); }));
    asentar();
    comprobarFotograma(u"dentro"_s);
    comprobarTextos(u"dentro"_s);
    captura(u"dentro"_s);
    clic(llamado(u"migaQr_raiz"_s));
    ASSERT_TRUE(esperarQue([&] { return !p->controlador()->actual() && azulejo(claveObras); }));
    asentar();

    // Fijar "Sala de máquinas": queda la primera y en el orden guardado.
    const QString claveSala = QString::fromStdString("qr:" + sala);
    menu(claveSala, u"Fijar al principio"_s);
    ASSERT_TRUE(esperarQue([&] {
        return columna("SELECT fijado_en IS NOT NULL FROM public.codigos_qr WHERE id = $1", {sala}) == "t" &&
               !p->nivel().claves().isEmpty() && p->nivel().claves().first() == claveSala;
    })) << "no queda fijado al principio";
    EXPECT_TRUE(esperarQue([&] { return mensaje(u"Fijado al principio"_s); }));
    asentar();
    quieto(3500ms);
    comprobarFotograma(u"fijado"_s);
    captura(u"fijado"_s);

    // Buscar sin tilde en todos los niveles: "Puerta principal" sale desde dentro de su grupo, con su ruta.
    clic(p->busqueda());
    teclear(u"puerta"_s);
    ASSERT_TRUE(esperarQue([&] { return p->nivel().busqueda && azulejo(clavePuerta); }));
    ASSERT_EQ(p->nivel().items.size(), 1);
    EXPECT_EQ(p->nivel().items[0].ubicacion, u"Obras rq"_s);
    asentar();
    comprobarFotograma(u"busqueda"_s);
    comprobarTextos(u"busqueda"_s);
    captura(u"busqueda"_s);
    tecla(Qt::Key_A, Qt::ControlModifier);
    tecla(Qt::Key_Backspace);
    ASSERT_TRUE(esperarQue([&] { return !p->nivel().busqueda; }));
    asentar();

    // "Ferias rq" al grupo "Obras rq" con el selector.
    const QString claveFerias = QString::fromStdString("grupo:" + ferias);
    menu(claveFerias, u"Mover a grupo…"_s);
    ListaElegirGrupoQr* lista = nullptr;
    ASSERT_TRUE(esperarQue([&] {
        for (auto* l : ventana()->findChildren<ListaElegirGrupoQr*>())
            if (l->isVisible())
                lista = l;
        return lista && lista->arbol().has_value();
    })) << "no se abre el selector";
    asentar();
    EXPECT_FALSE(lista->findChild<QWidget*>(QString::fromStdString("filaGrupoQr_" + ferias)));
    comprobarFotograma(u"selector"_s);
    comprobarTextos(u"selector"_s);
    captura(u"selector"_s);
    QWidget* fila = lista->findChild<QWidget*>(QString::fromStdString("filaGrupoQr_" + obras));
    ASSERT_TRUE(fila);
    clic(fila, QPoint(120, fila->height() / 2));
    ASSERT_TRUE(esperarQue([&] {
        return columna("SELECT padre_id FROM public.qr_grupos WHERE id = $1", {ferias}) == obras;
    })) << "el grupo no se mueve";
    EXPECT_TRUE(esperarQue([&] { return mensaje(u"Grupo movido a «Obras rq»"_s); }));
    asentar();
    quieto(3500ms);

    // "Sala de máquinas" como PNG: el nombre propuesto y la imagen que se lee.
    menu(claveSala, u"Descargar PNG"_s);
    const QString png = _dir.filePath(u"sala"_s);
    ASSERT_NO_FATAL_FAILURE(guardarEn(png, u"QR Sala de máquinas.png"_s));
    ASSERT_TRUE(esperarQue([&] { return mensaje(u"QR guardado"_s); })) << "no se guarda el PNG";
    const QImage imagen(png + u".png"_s);
    EXPECT_EQ(imagen.width(), 1200);
    asentar();
    quieto(3500ms);

    // El grupo "Obras rq" como ZIP: su código en la raíz y el de "Ferias rq" en su carpeta.
    menu(claveObras, u"Descargar todos (ZIP de PNG)"_s);
    const QString zip = _dir.filePath(u"obras.zip"_s);
    ASSERT_NO_FATAL_FAILURE(guardarEn(zip, u"QR Obras rq PNG.zip"_s));
    ASSERT_TRUE(esperarQue([&] { return mensaje(u"ZIP guardado"_s); })) << "no se guarda el ZIP";
    QProcess unzip;
    unzip.start(u"unzip"_s, {u"-Z1"_s, zip});
    ASSERT_TRUE(unzip.waitForFinished(30000));
    EXPECT_EQ(unzip.exitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(unzip.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts),
              (QStringList{u"Puerta principal.png"_s, u"Ferias rq/Cartel feria.png"_s}));
    asentar();
    comprobarFotograma(u"zip"_s);
    captura(u"zip"_s);
}

TEST_F(CodigosQrRecorrido, CrearEditarVerYRegistros)
{
    auto& bd = BaseDatosPrueba::instancia();
    // Siete visitantes de "Puerta principal" (más de cinco: la búsqueda se ve), de ayer a mediodía hacia
    // atrás.
    bd.ejecutar("UPDATE public.codigos_qr SET registro = true WHERE id = " + puerta);
    bd.ejecutar("INSERT INTO public.qr_registros (qr_id, empresa, nombre, email, creado_en) "
                "SELECT " +
                puerta +
                ", e, n, m, date_trunc('day', now()) - interval '12 hours' - "
                "(i || ' hours')::interval FROM (VALUES (1, 'Frío Norte', 'Ana Gil', 'ana@frionorte.test'), "
                "(2, 'Clima Sur', 'Luis Paz', 'luis@climasur.test'), (3, 'Ferretería Ruiz', 'Eva Ruiz', "
                "'eva@ferreteria.test'), (4, 'Hotel Mar', 'Iker Sol', 'iker@hotelmar.test'), (5, 'Taller 3', "
                "'Rosa Luz', 'rosa@taller.test'), (6, 'Obras Vega', 'Juan Vega', 'juan@obrasvega.test'), "
                "(7, 'Bar Centro', 'Marta Rey', 'marta@barcentro.test')) AS t(i, e, n, m)");
    cambiarTamano(QSize(1280, 800));
    iniciarSesion(Recorrido::administrador());
    ASSERT_TRUE(esperarQue([&] { return conTexto(u"Herramientas"_s) != nullptr; }));
    clicEn(u"Herramientas"_s);
    asentar();
    ASSERT_NO_FATAL_FAILURE(irAPestana(u"Códigos QR"_s));
    ASSERT_TRUE(esperarQue([&] {
        return pestana() && pestana()->estado() == CodigosQrScreen::Estado::Nivel &&
               azulejo(QString::fromStdString("qr:" + puerta));
    })) << "la pestaña no carga";
    asentar();
    CodigosQrScreen* p = pestana();

    // "Nuevo QR": el nombre tiene el foco; la dirección sin esquema, otro color y puntos redondos.
    clic(p->botonNuevoQr());
    DialogoQr* d = nullptr;
    ASSERT_TRUE(esperarQue([&] { return (d = llamado<DialogoQr>(u"dialogoQr"_s)) != nullptr; }));
    asentar();
    EXPECT_TRUE(d->dosColumnas());
    EXPECT_TRUE(d->nombre()->hasFocus());
    teclear(u"Web rq"_s);
    clic(d->url());
    teclear(u"web.velmora.test/rq"_s);
    clic(d->editorAspecto()->boton(u"colorQr_ff1f3a5f"_s));
    clic(d->editorAspecto()->boton(u"segmentoQr_redondos"_s));
    asentar();
    EXPECT_EQ(d->vistaPrevia()->estilo().puntos, PuntosQr::redondos);
    comprobarFotograma(u"nuevo"_s);
    comprobarTextos(u"nuevo"_s);
    captura(u"nuevo"_s);
    clic(d->botonPrincipal());
    std::string web;
    ASSERT_TRUE(esperarQue([&] {
        web = columna("SELECT id FROM public.codigos_qr WHERE nombre = 'Web rq'");
        return !web.empty();
    })) << "no se crea el código";
    EXPECT_EQ(columna("SELECT url FROM public.codigos_qr WHERE id = $1", {web}),
              "https://web.velmora.test/rq");
    EXPECT_EQ(columna("SELECT estilo->>'puntos' FROM public.codigos_qr WHERE id = $1", {web}), "redondos");
    EXPECT_EQ(columna("SELECT estilo->>'color' FROM public.codigos_qr WHERE id = $1", {web}), "ff1f3a5f");
    const QString claveWeb = QString::fromStdString("qr:" + web);
    ASSERT_TRUE(esperarQue([&] { return azulejo(claveWeb) && mensaje(u"Código QR creado"_s); }));
    asentar();
    quieto(3500ms);
    const std::string codigo = columna("SELECT codigo FROM public.codigos_qr WHERE id = $1", {web});

    // Renombrarlo con "Editar o cambiar destino".
    menu(claveWeb, u"Editar o cambiar destino"_s);
    ASSERT_TRUE(esperarQue([&] { return (d = llamado<DialogoQr>(u"dialogoQr"_s)) != nullptr; }));
    asentar();
    EXPECT_EQ(d->url()->text(), u"https://web.velmora.test/rq"_s);
    comprobarFotograma(u"editar"_s);
    comprobarTextos(u"editar"_s);
    captura(u"editar"_s);
    clic(d->nombre());
    tecla(Qt::Key_End);
    teclear(u" nueva"_s);
    clic(d->botonPrincipal());
    ASSERT_TRUE(esperarQue([&] {
        return columna("SELECT nombre FROM public.codigos_qr WHERE id = $1", {web}) == "Web rq nueva";
    })) << "no se renombra";
    EXPECT_EQ(columna("SELECT codigo FROM public.codigos_qr WHERE id = $1", {web}), codigo);
    ASSERT_TRUE(esperarQue([&] { return mensaje(u"Cambios guardados"_s); }));
    asentar();
    quieto(3500ms);

    // Verlo y copiar su enlace; un código web sin registros no ofrece "Registros".
    QWidget* tile = azulejo(claveWeb);
    ASSERT_TRUE(tile);
    clic(tile, QPoint(tile->width() / 2, 30));
    ASSERT_TRUE(esperarQue([&] { return llamado(u"verQr"_s) != nullptr; }));
    asentar();
    EXPECT_FALSE(llamado(u"registrosVerQr"_s));
    comprobarFotograma(u"ver"_s);
    comprobarTextos(u"ver"_s);
    captura(u"ver"_s);
    clic(llamado(u"enlaceVerQr"_s));
    ASSERT_TRUE(esperarQue([&] { return mensaje(u"Enlace copiado"_s); }));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), enlaceQr(QString::fromStdString(codigo)));
    tecla(Qt::Key_Escape);
    ASSERT_TRUE(esperarQue([&] { return llamado(u"verQr"_s) == nullptr; })) << "no se cierra";
    asentar();
    quieto(3500ms);

    // Los registros de "Puerta principal" desde su diálogo de ver.
    tile = azulejo(QString::fromStdString("qr:" + puerta));
    ASSERT_TRUE(tile);
    clic(tile, QPoint(tile->width() / 2, 30));
    ASSERT_TRUE(esperarQue([&] { return llamado(u"registrosVerQr"_s) != nullptr; }));
    asentar();
    EXPECT_EQ(llamado<QAbstractButton>(u"registrosVerQr"_s)->text(), u"Registros (7)"_s);
    clic(llamado(u"registrosVerQr"_s));
    ListaRegistrosQr* lista = nullptr;
    ASSERT_TRUE(esperarQue([&] {
        lista = llamado<ListaRegistrosQr>(u"listaRegistrosQr"_s);
        return lista && lista->registros().has_value() && lista->busqueda()->isVisible();
    })) << "no se abren los registros";
    asentar();
    clic(lista->busqueda());
    teclear(u"ferreteria"_s);
    ASSERT_TRUE(esperarQue([&] { return lista->filas().size() == 1; }));
    asentar();
    comprobarFotograma(u"registros"_s);
    comprobarTextos(u"registros"_s);
    captura(u"registros"_s);
    auto* mas = lista->filas().first()->findChild<QAbstractButton*>(u"masRegistroQr"_s);
    ASSERT_TRUE(mas);
    clic(mas);
    QMenu* m = nullptr;
    ASSERT_TRUE(esperarQue([&] {
        m = llamado<QMenu>(u"menuRegistroQr"_s);
        return m != nullptr;
    }));
    avanzar(200ms);
    // El menú se borra al cerrarse: después del clic no se mira ninguna de sus acciones.
    QAction* copiar = nullptr;
    for (QAction* a : m->actions())
        if (a->text() == u"Copiar el email"_s)
            copiar = a;
    ASSERT_TRUE(copiar);
    const QPoint punto = m->actionGeometry(copiar).center();
    QTest::mouseMove(m->windowHandle(), punto);
    avanzar(48ms);
    QTest::mouseClick(m->windowHandle(), Qt::LeftButton, Qt::NoModifier, punto);
    ASSERT_TRUE(esperarQue([&] { return mensaje(u"Email copiado"_s); }));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"eva@ferreteria.test"_s);
    asentar();

    clic(llamado(u"exportarRegistrosQr"_s));
    const QString csv = _dir.filePath(u"registros.csv"_s);
    ASSERT_NO_FATAL_FAILURE(guardarEn(csv, u"Registros QR Puerta principal.csv"_s));
    ASSERT_TRUE(esperarQue([&] { return mensaje(u"Registros guardados"_s); })) << "no se guarda el CSV";
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lineas = f.readAll().split('\n');
    ASSERT_EQ(lineas.size(), 8);
    EXPECT_EQ(lineas[0], QByteArray("\xEF\xBB\xBF"
                                    "Fecha;Empresa;Nombre;Email\r"));
    EXPECT_TRUE(lineas[1].contains("\"Frío Norte\";\"Ana Gil\";\"ana@frionorte.test\""));
    asentar();
    comprobarFotograma(u"exportado"_s);
    captura(u"exportado"_s);
}

} // namespace CodigosQrRecorridoTest
