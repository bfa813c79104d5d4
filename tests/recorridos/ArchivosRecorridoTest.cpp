// "Archivos" en manos de una persona: un técnico ve sus dos carpetas raíz de la demostración, pasa por encima
// de una, abre su menú junto al borde derecho y abre una carpeta; un administrador crea una carpeta raíz con
// portada desde el formulario, la cambia y borra su árbol a la papelera.

#include "Fotogramas.h"
#include "Recorrido.h"

#include "BaseDatosPrueba.h"
#include "Esperar.h"

#include "Main/Navegacion/Pestanas/Archivos/ArchivosScreen.h"
#include "Main/Navegacion/Pestanas/Archivos/FormularioCarpetaRaiz.h"
#include "Main/Navegacion/Pestanas/Archivos/PiezasArchivos.h"
#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Backend/CuboAlmacenamiento.h"

#include <QAbstractButton>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using PiezasArchivos::MenuCarpeta;
using PiezasArchivos::TarjetaCarpetaRaiz;

namespace ArchivosRecorridoTest {

// Shared steps for the cases below. Each helper works through the window as a person would, except
// columna, which asks the database what the screen can't show. The helpers that look something up
// record a non-fatal failure and return, possibly with null, so a case must check the pointer with
// ASSERT before using it.
class Archivos : public Recorrido::Prueba
{
protected:
    // The image selector is static and outlives the case. Left in place, it would go on handing
    // out the path of a picture whose temporary folder is already gone. Clearing it here also
    // covers a case that stopped at a failed ASSERT.
    void TearDown() override
    {
        FormularioCarpetaRaiz::fijarSelectorImagen({});
        Recorrido::Prueba::TearDown();
    }

    // Signs in and returns the visible screen once its list is loaded, the account's role is known
    // and it shows exactly this many cards: 2 for the technician, 3 for the administrator. After a
    // timeout it returns whatever the last check found, which may be null.
    ArchivosScreen* entrar(const Recorrido::Cuenta& cuenta, int tarjetas)
    {
        cambiarTamano(QSize(1280, 720));
        iniciarSesion(cuenta);
        irAPestana(u"Archivos"_s);
        ArchivosScreen* p = nullptr;
        EXPECT_TRUE(esperarQue([&] {
            // Start afresh on each check, so a screen that has since been hidden or destroyed is
            // not kept from an earlier one.
            p = nullptr;
            for (auto* a : ventana()->findChildren<ArchivosScreen*>())
                if (Recorrido::seVe(a))
                    p = a;
            return p && p->carpetas() && p->tarjetas().size() == tarjetas && !p->rol().isEmpty();
        })) << "la pestaña no enseña sus "
            << tarjetas << " carpetas";
        asentar();
        return p;
    }

    // Finds a card by its exact name. The pointer is good only until the screen makes its cards
    // again, so ask for it anew after a change to the list or the layout.
    TarjetaCarpetaRaiz* tarjeta(ArchivosScreen* p, const QString& nombre)
    {
        for (auto* t : p->tarjetas())
            if (t->nombre() == nombre)
                return t;
        ADD_FAILURE() << "no hay tarjeta " << nombre.toStdString();
        return nullptr;
    }

    // The point is in the widget's own coordinates and is mapped to its top-level window. The
    // events go to the window, not to the widget, so Qt decides who receives them: something lying
    // over the card would get the click, as with a real mouse.
    void clicDerecho(QWidget* w, QPoint punto)
    {
        QWindow* ventanaW = w->window()->windowHandle();
        const QPoint enVentana = w->mapTo(w->window(), punto);
        QTest::mouseMove(ventanaW, enVentana);
        avanzar(48ms);
        QTest::mouseClick(ventanaW, Qt::RightButton, Qt::NoModifier, enVentana);
        avanzar(48ms);
    }

    // The assignment sits inside the condition, so the menu found by the last check is the one
    // returned, or null if none appeared.
    MenuCarpeta* menuAbierto()
    {
        MenuCarpeta* m = nullptr;
        EXPECT_TRUE(esperarQue([&] { return (m = llamado<MenuCarpeta>(u"menuCarpeta"_s)) != nullptr; }))
            << "no se abre el menú de la tarjeta";
        asentar();
        return m;
    }

    // Rows count from 0: here 0 edits and 1 deletes. The wait for the menu to go is not asserted,
    // because each caller then waits for what the entry opens. Don't use the menu pointer after
    // this call.
    void elegirEnMenu(MenuCarpeta* menu, int fila)
    {
        clic(menu, menu->rectEntrada(fila).center());
        esperarQue([&] { return llamado<MenuCarpeta>(u"menuCarpeta"_s) == nullptr; }, 3000);
    }

    FormularioCarpetaRaiz* formulario()
    {
        FormularioCarpetaRaiz* f = nullptr;
        EXPECT_TRUE(esperarQue([&] {
            return (f = llamado<FormularioCarpetaRaiz>(u"formularioCarpetaRaiz"_s));
        })) << "no se abre el formulario";
        asentar();
        return f;
    }

    // Selects what the field holds before typing, so the text replaces it. When editing, "Obra
    // Delicias" becomes "Obra Delicias 2025" and not both names run together.
    void escribirEn(QWidget* campo, const QString& texto)
    {
        clic(campo);
        tecla(Qt::Key_A, Qt::ControlModifier);
        teclear(texto);
    }

    // The first column of the first row, as text. No rows gives an empty string, which looks the
    // same as an empty value.
    static std::string columna(const std::string& sql, const std::vector<std::string>& parametros = {})
    {
        const auto f = BaseDatosPrueba::instancia().consultar(sql, parametros);
        return f.empty() ? std::string() : f[0][0];
    }
};

// Un técnico: sus dos carpetas (no la de administración), una bajo el puntero, su menú junto al borde
// derecho abierto hacia la izquierda, y una carpeta abierta por la tarjeta y cerrada con la flecha.
TEST_F(Archivos, UnTecnicoVeSusCarpetasSuMenuYAbreUna)
{
    ArchivosScreen* p = entrar(Recorrido::tecnico(), 2);
    ASSERT_TRUE(p);
    EXPECT_TRUE(conTexto(u"Carpetas"_s));
    // The button exists for this account too, but hidden, hence the check on visibility and not on
    // null.
    EXPECT_FALSE(p->botonCrear()->isVisible());
    TarjetaCarpetaRaiz* contratos = tarjeta(p, u"Contratos 2025"_s);
    TarjetaCarpetaRaiz* manuales = tarjeta(p, u"Manuales técnicos"_s);
    ASSERT_TRUE(contratos && manuales);
    EXPECT_FALSE(contratos->conPortada());
    comprobarFotograma(u"carpetas"_s);
    captura(u"carpetas"_s);

    moverA(manuales, QPoint(200, manuales->height() / 2));
    ASSERT_TRUE(esperarQue([&] { return p->tarjetaEncima() == 1; }));
    asentar();
    EXPECT_DOUBLE_EQ(manuales->resalte(), 1.0);
    comprobarFotograma(u"encima"_s);

    // El menú junto al borde derecho se abre a la izquierda del puntero, dentro de la ventana.
    const QPoint cerca(contratos->width() - 12, contratos->height() / 2);
    clicDerecho(contratos, cerca);
    MenuCarpeta* menu = menuAbierto();
    ASSERT_TRUE(menu);
    // The card and the menu have separate coordinates, so the point goes from card to window and
    // from window to menu, where it can be compared with the menu's own rectangle.
    const QPoint puntero = menu->mapFrom(ventana(), contratos->mapTo(ventana(), cerca));
    // QRect::right() is the last column inside the rectangle, left + width - 1, so being equal
    // still means the menu does not pass the pointer.
    EXPECT_LE(menu->tarjeta().right(), puntero.x());
    EXPECT_TRUE(QRect(QPoint(), menu->size()).contains(menu->tarjeta()));
    comprobarFotograma(u"menu"_s);
    captura(u"menu_borde_derecho"_s);
    tecla(Qt::Key_Escape);
    ASSERT_TRUE(esperarQue([&] { return llamado<MenuCarpeta>(u"menuCarpeta"_s) == nullptr; }));

    // Sin "editar", el menú solo avisa.
    clicDerecho(manuales, QPoint(200, manuales->height() / 2));
    // Wait for the notice first and look for the menu afterwards. Checked straight after the
    // click, its absence would prove nothing, since it might not have had time to open.
    ASSERT_TRUE(esperarQue([&] { return conTexto(u"No tienes permisos para esta acción"_s) != nullptr; }));
    EXPECT_EQ(llamado<MenuCarpeta>(u"menuCarpeta"_s), nullptr);

    // Abrir una: la carpeta entra deslizándose con sus derechos; la flecha vuelve a la lista.
    clic(manuales, QPoint(200, manuales->height() / 2));
    // The folder exists before it has finished sliding in. Waiting for 1.0 as well keeps the frame
    // below from catching it halfway.
    ASSERT_TRUE(esperarQue([&] { return p->carpetaAbierta() && p->deslizado() >= 1.0; }));
    ASSERT_TRUE(p->apertura());
    EXPECT_EQ(p->apertura()->carpetaId, u"demo-manuales"_s);
    EXPECT_EQ(p->apertura()->nombre, u"Manuales técnicos"_s);
    // Seeing without editing agrees with the refused menu above: the same account may open this
    // folder but not change it.
    EXPECT_TRUE(p->apertura()->permisos.ver);
    EXPECT_FALSE(p->apertura()->permisos.editar);
    asentar();
    comprobarFotograma(u"carpeta_abierta"_s);
    ASSERT_TRUE(p->barra()->botonAtras());
    clic(p->barra()->botonAtras());
    ASSERT_TRUE(esperarQue([&] { return p->carpetaAbierta() == nullptr; }));
    asentar();
    // This is the pointer taken before the folder was opened, so the case also relies on the list
    // keeping its cards while a folder covers it.
    EXPECT_TRUE(Recorrido::seVe(manuales));
    comprobarFotograma(u"de_vuelta"_s);
}

// Un administrador: crea una carpeta raíz con portada, la cambia de nombre y borra su árbol a la papelera.
TEST_F(Archivos, UnAdministradorCreaEditaYBorraUnaCarpetaRaiz)
{
    // Must live as long as the case: the form reads the picture from this folder when the image
    // frame is clicked.
    QTemporaryDir dir;
    const QString png = dir.filePath(u"portada.png"_s);
    QImage imagen(320, 200, QImage::Format_RGB32);
    imagen.fill(QColor(40, 110, 190));
    ASSERT_TRUE(imagen.save(png, "PNG"));
    // Clicking the image frame gets this path from the selector. The lambda holds its own copy of
    // the path.
    FormularioCarpetaRaiz::fijarSelectorImagen([png](QWidget*) { return png; });

    ArchivosScreen* p = entrar(Recorrido::administrador(), 3);
    ASSERT_TRUE(p);
    ASSERT_TRUE(Recorrido::seVe(p->botonCrear()));
    clic(p->botonCrear());
    FormularioCarpetaRaiz* f = formulario();
    ASSERT_TRUE(f);
    EXPECT_TRUE(conTexto(u"Nueva carpeta"_s));
    escribirEn(f->campoNombre(), u"Obra Delicias"_s);
    escribirEn(f->campoDescripcion(), u"Planos y actas"_s);
    clic(f->marcoImagen(), QPoint(40, 40));
    ASSERT_TRUE(esperarQue([&] { return !f->imagenElegida().isNull(); }));
    asentar();
    comprobarFotograma(u"formulario"_s);
    captura(u"formulario"_s);
    clic(f->botonPrincipal());
    ASSERT_TRUE(esperarQue([&] { return conTexto(u"Carpeta creada correctamente"_s) != nullptr; }));
    // The notice and the reloaded list are separate waits. The new card is looked up only once the
    // fourth one is there.
    ASSERT_TRUE(esperarQue([&] { return p->tarjetas().size() == 4 && p->carpetas(); }));
    TarjetaCarpetaRaiz* nueva = tarjeta(p, u"Obra Delicias"_s);
    ASSERT_TRUE(nueva);
    EXPECT_TRUE(nueva->conPortada());
    // Taken now, while the first name still holds. The id stays the same through the rename and
    // ties the later queries to this folder.
    const std::string id = columna("SELECT id FROM public.carpetas WHERE nombre = 'Obra Delicias'");
    ASSERT_FALSE(id.empty());
    asentar();
    quieto(1500ms);
    comprobarFotograma(u"creada"_s);
    captura(u"con_portada"_s);
    // En una ventana estrecha: la barra compacta y las tarjetas a lo ancho.
    const QSize ancha = ventana()->size();
    // At 560 wide the bar turns compact. The earlier size is put back afterwards, so the rest of
    // the case runs in the wide layout.
    cambiarTamano(QSize(560, 720));
    asentar();
    quieto(1500ms);
    EXPECT_TRUE(p->barra()->compacta());
    comprobarFotograma(u"estrecha"_s);
    captura(u"estrecha"_s);
    cambiarTamano(ancha);
    asentar();
    // Al cambiar de disposición las tarjetas se hacen de nuevo.
    nueva = tarjeta(p, u"Obra Delicias"_s);
    ASSERT_TRUE(nueva);

    // Editarla desde su menú.
    clicDerecho(nueva, QPoint(200, nueva->height() / 2));
    MenuCarpeta* menu = menuAbierto();
    ASSERT_TRUE(menu);
    elegirEnMenu(menu, 0);
    f = formulario();
    ASSERT_TRUE(f);
    EXPECT_TRUE(conTexto(u"Editar carpeta"_s));
    escribirEn(f->campoNombre(), u"Obra Delicias 2025"_s);
    clic(f->botonPrincipal());
    ASSERT_TRUE(esperarQue([&] { return conTexto(u"Carpeta actualizada correctamente"_s) != nullptr; }));
    // Editing adds no card, so the count stays at 4 and can't by itself show that the change
    // arrived; the notice and the query by id do that.
    ASSERT_TRUE(esperarQue([&] { return p->carpetas() && p->tarjetas().size() == 4; }));
    EXPECT_EQ(columna("SELECT nombre FROM public.carpetas WHERE id = $1", {id}), "Obra Delicias 2025");

    // Un árbol bajo ella, con archivos en cada nivel, borrado desde su menú.
    auto& bd = BaseDatosPrueba::instancia();
    // Three levels in all: the folder made in the form, rec-planos under it and rec-detalles under
    // that.
    bd.consultar("INSERT INTO public.carpetas (id, parent_id, nombre) VALUES ('rec-planos', $1, 'Planos'), "
                 "('rec-detalles', 'rec-planos', 'Detalles') RETURNING id",
                 {id});
    auto& servidor = ServidorBackendPrueba::instancia();
    // A client of its own, signed in as the same administrator, uploads the files without touching
    // the session of the window.
    ClienteBackend cliente(servidor.url(), servidor.claveAnon(), {});
    ASSERT_TRUE(esperar(cliente.auth()->iniciarSesionConContrasena(Recorrido::administrador().correo,
                                                                   Recorrido::administrador().clave))
                    .ok());
    std::vector<std::pair<std::string, std::string>> archivos = {
        {id, "Acta.pdf"}, {"rec-planos", "Plano 1.pdf"}, {"rec-detalles", "Detalle.png"}};
    for (const auto& [carpeta, nombre] : archivos) {
        // The same object name goes into the row's safe_name and into the storage path, so the row
        // and the uploaded object match.
        const QString objeto = AlmacenArchivos::nombreSeguro(QString::fromStdString(nombre));
        bd.consultar(
            "INSERT INTO public.archivos (carpeta_id, nombre, safe_name) VALUES ($1, $2, $3) RETURNING id",
            {carpeta, nombre, objeto.toStdString()});
        CuboAlmacenamiento::OpcionesSubida o;
        ASSERT_TRUE(esperar(cliente.cubo(u"archivos"_s)
                                .subir(AlmacenArchivos::rutaObjeto(QString::fromStdString(carpeta), objeto),
                                       QByteArray("contenido"), o))
                        .ok());
    }
    // The list was loaded again after the edit, so the card is looked up anew and under its new
    // name.
    nueva = tarjeta(p, u"Obra Delicias 2025"_s);
    ASSERT_TRUE(nueva);
    clicDerecho(nueva, QPoint(200, nueva->height() / 2));
    menu = menuAbierto();
    ASSERT_TRUE(menu);
    elegirEnMenu(menu, 1);
    ASSERT_TRUE(esperarQue([&] { return llamado<QWidget>(u"confirmarEliminarCarpeta"_s) != nullptr; }));
    asentar();
    EXPECT_TRUE(conTexto(u"Eliminar carpeta"_s));
    comprobarFotograma(u"eliminar"_s);
    clic(llamado<QWidget>(u"confirmarEliminarCarpeta"_s));
    ASSERT_TRUE(esperarQue([&] { return conTexto(u"Carpeta eliminada correctamente"_s) != nullptr; }, 30000));
    ASSERT_TRUE(esperarQue([&] { return p->carpetas() && p->tarjetas().size() == 3; }));
    // count(*) gives a row even when nothing matches, so "0" means the three folders are gone,
    // while an empty string would mean that the query returned nothing.
    EXPECT_EQ(
        columna("SELECT count(*) FROM public.carpetas WHERE id IN ($1, 'rec-planos', 'rec-detalles')", {id}),
        "0");
    // The file rows remain, marked inactive, each with the names of the folders it was in. "Plano
    // 1.pdf" was in Planos, under the renamed root, which gives "Obra Delicias 2025 / Planos". The
    // bar separates files and the slash levels. Ordering by id expects the order of insertion,
    // from the root down. The query goes by file name, so another deleted file with one of these
    // names would change the result.
    EXPECT_EQ(
        columna("SELECT string_agg(ruta_eliminada, ' | ' ORDER BY id) FROM public.archivos WHERE NOT activo "
                "AND nombre IN ('Acta.pdf', 'Plano 1.pdf', 'Detalle.png')"),
        "Obra Delicias 2025 | Obra Delicias 2025 / Planos | Obra Delicias 2025 / Planos / Detalles");
    asentar();
    comprobarFotograma(u"tras_borrar"_s);
}

} // namespace ArchivosRecorridoTest
