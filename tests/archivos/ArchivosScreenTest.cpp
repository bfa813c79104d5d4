// La pestaña de archivos sin pantalla, contra el servidor local: la lista vacía, los botones que solo tiene
// el administrador, el menú de una tarjeta dentro de la ventana en cada esquina, los atajos solo con la
// pestaña delante, el borrado de un árbol de tres niveles a la papelera (y uno que falla a medias sin perder
// nada) y el formulario de una carpeta raíz (nombre vacío, portada por defecto, portada en JPEG, creación
// reintentada).

#include "ApoyoBackend.h"

#include "Kit/Marco/AtajosBus.h"
#include "Kit/Marco/SnackBarUtils.h"
#include "Main/Navegacion/Pestanas/Archivos/AlmacenArchivos.h"
#include "Main/Navegacion/Pestanas/Archivos/ArchivosScreen.h"
#include "Main/Navegacion/Pestanas/Archivos/FormularioCarpetaRaiz.h"
#include "Main/Navegacion/Pestanas/Archivos/PiezasArchivos.h"
#include "Main/Navegacion/Pestanas/Archivos/ReglasAdminArchivos.h"
#include "Plataforma/Backend/CuboAlmacenamiento.h"
#include "Plataforma/Toolkit/Navegador.h"

#include <QBuffer>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;
using ApoyoBackend::esperar;
using PiezasArchivos::MenuCarpeta;
using PiezasArchivos::TarjetaCarpetaRaiz;

namespace ArchivosScreenPrueba {

QStringList mensajesCortos(QWidget* raiz)
{
    QStringList r;
    for (QWidget* w : raiz->findChildren<QWidget*>(QString::fromLatin1(SnackBarUtils::nombreTarjeta)))
        for (QLabel* l : w->findChildren<QLabel*>())
            if (l->text().size() > 2)
                r << l->text();
    return r;
}

std::string columna(const std::string& sql, const std::vector<std::string>& parametros = {})
{
    const auto f = BaseDatosPrueba::instancia().consultar(sql, parametros);
    return f.empty() ? std::string() : f[0][0];
}

class PestanaArchivos : public ::testing::Test
{
protected:
    void SetUp() override
    {
        BaseDatosPrueba::instancia().ejecutar(
            "DROP TRIGGER IF EXISTS falla_a_medias ON public.archivos;"
            "TRUNCATE public.archivos, public.carpetas, public.grupos CASCADE;"
            "DELETE FROM storage.objects WHERE bucket_id = 'archivos' OR name LIKE 'carpetas/%'");
        admin = ApoyoBackend::clienteConSesion("admin.pestana@velmora.test", "Secreto-Pestana1", "admin");
        tecnico = ApoyoBackend::clienteConSesion("tecnico.pestana@velmora.test", "Secreto-Pestana2");
        AtajosBus::setPestanaActiva(u"Archivos"_s);
    }
    void TearDown() override
    {
        ventana.reset();
        FormularioCarpetaRaiz::fijarSelectorImagen({});
        BaseDatosPrueba::instancia().ejecutar("DROP TRIGGER IF EXISTS falla_a_medias ON public.archivos");
    }

    ArchivosScreen* montar(ClienteBackend* cliente, QSize tamano = QSize(1000, 700))
    {
        ventana = std::make_unique<Navegador>();
        ventana->resize(tamano);
        auto* almacen = new AlmacenArchivos(cliente);
        auto* pantalla = new ArchivosScreen(almacen);
        almacen->setParent(pantalla);
        ventana->empujar(pantalla, Transicion::ninguna());
        ventana->show();
        EXPECT_TRUE(esperarQue([&] { return pantalla->carpetas().has_value(); }));
        // El rol llega aparte.
        esperarQue([&] { return !pantalla->rol().isEmpty(); }, 3000);
        return pantalla;
    }

    // Una carpeta raíz con derechos del técnico.
    void raiz(const std::string& id, const std::string& nombre, bool editar, const std::string& imagen = {})
    {
        BaseDatosPrueba::instancia().consultar("INSERT INTO public.carpetas (id, nombre, descripcion, "
                                               "imagen) VALUES ($1, $2, 'Desc', nullif($3, '')) "
                                               "RETURNING id",
                                               {id, nombre, imagen});
        BaseDatosPrueba::instancia().consultar(
            "INSERT INTO public.permisos_carpetas (carpeta_id, usuario_id, puede_ver, puede_editar) VALUES "
            "($1, $2, true, $3::boolean) RETURNING id",
            {id, tecnico->auth()->sesionActual()->usuarioId().toStdString(), editar ? "true" : "false"});
    }

    // Un archivo vivo con su objeto, subido por el administrador. Da su id.
    std::string archivo(const std::string& carpeta, const std::string& nombre)
    {
        const QString objeto = AlmacenArchivos::nombreSeguro(QString::fromStdString(nombre));
        const std::string id =
            columna("INSERT INTO public.archivos (carpeta_id, nombre, safe_name, activo) VALUES "
                    "($1, $2, $3, true) RETURNING id",
                    {carpeta, nombre, objeto.toStdString()});
        CuboAlmacenamiento::OpcionesSubida o;
        o.sobrescribir = true;
        EXPECT_TRUE(esperar(admin->cubo(u"archivos"_s)
                                .subir(AlmacenArchivos::rutaObjeto(QString::fromStdString(carpeta), objeto),
                                       QByteArray::fromStdString(nombre), o))
                        .ok());
        return id;
    }

    static bool existeObjeto(const QString& ruta)
    {
        return columna("SELECT count(*) FROM storage.objects WHERE bucket_id = 'archivos' AND name = $1",
                       {ruta.toStdString()}) == "1";
    }

    // Pulsa "Eliminar" en la pregunta que se abre tras pedir borrar.
    void confirmarEliminar()
    {
        QWidget* boton = nullptr;
        ASSERT_TRUE(esperarQue([&] {
            boton = ventana->findChild<QWidget*>(u"confirmarEliminarCarpeta"_s);
            return boton && boton->isVisible();
        }));
        QTest::qWait(300);
        QTest::mouseClick(boton, Qt::LeftButton, {}, QRect(QPoint(), boton->size()).center());
    }

    // Raíz "Obra" > "Planos" > "Detalles", con archivos en los tres niveles.
    std::map<std::string, std::string> arbol()
    {
        raiz("obra", "Obra", true);
        BaseDatosPrueba::instancia().ejecutar(
            "INSERT INTO public.carpetas (id, parent_id, nombre) VALUES ('planos', 'obra', 'Planos'), "
            "('detalles', 'planos', 'Detalles')");
        // Las subcarpetas se ven con su propia fila (solo "ver": escribir en ellas lo decide la raíz).
        BaseDatosPrueba::instancia().consultar(
            "INSERT INTO public.permisos_carpetas (carpeta_id, usuario_id, puede_ver, puede_editar) VALUES "
            "('planos', $1, true, false), ('detalles', $1, true, false) RETURNING id",
            {tecnico->auth()->sesionActual()->usuarioId().toStdString()});
        std::map<std::string, std::string> ids;
        ids["acta"] = archivo("obra", "Acta final.pdf");
        ids["plano"] = archivo("planos", "Plano planta.dwg");
        ids["falla"] = archivo("planos", "falla.pdf");
        ids["detalle"] = archivo("detalles", "Detalle ñ.png");
        return ids;
    }

    std::unique_ptr<ClienteBackend> admin, tecnico;
    std::unique_ptr<Navegador> ventana;
};

TEST_F(PestanaArchivos, SinDerechosSeVeLaListaVaciaYSinBotonesDeAdministrador)
{
    raiz("ajena", "Ajena", true);
    BaseDatosPrueba::instancia().ejecutar("DELETE FROM public.permisos_carpetas");
    auto* p = montar(tecnico.get());
    EXPECT_TRUE(p->carpetas()->isEmpty());
    EXPECT_TRUE(p->tarjetas().isEmpty());
    auto* vacia = p->findChild<QWidget*>(u"sinCarpetas"_s);
    ASSERT_TRUE(vacia);
    EXPECT_TRUE(vacia->isVisible());
    QStringList textos;
    for (auto* l : vacia->findChildren<QLabel*>())
        textos << l->text();
    EXPECT_TRUE(textos.contains(u"Sin carpetas"_s));
    EXPECT_TRUE(textos.contains(u"No tienes permisos para ver carpetas"_s));
    EXPECT_FALSE(p->botonCrear()->isVisible());
    EXPECT_FALSE(p->botonBuscar()->isVisible());
}

TEST_F(PestanaArchivos, ElAdministradorTieneSusBotonesYVeSoloLoQueLeDanSusFilas)
{
    raiz("una", "Una", false);
    raiz("dos", "Dos", false, "http://127.0.0.1:9/portada.jpg");
    auto* p = montar(admin.get());
    EXPECT_EQ(p->rol(), u"admin"_s);
    EXPECT_TRUE(p->botonCrear()->isVisible());
    EXPECT_TRUE(p->botonBuscar()->isVisible());
    EXPECT_EQ(p->botonCrear()->toolTip(), u"Crear carpeta"_s);
    EXPECT_EQ(p->botonBuscar()->toolTip(), u"Buscar en todos los archivos"_s);
    // Sus derechos no dan ninguna carpeta: tampoco las ve el administrador.
    EXPECT_TRUE(p->carpetas()->isEmpty());

    auto* t = montar(tecnico.get());
    ASSERT_EQ(t->tarjetas().size(), 2);
    EXPECT_FALSE(t->botonCrear()->isVisible());
    EXPECT_FALSE(t->tarjetas()[0]->conPortada());
    EXPECT_TRUE(t->tarjetas()[1]->conPortada());
}

// El menú de una tarjeta, abierto junto a cada esquina de la ventana, cae entero dentro de ella.
TEST_F(PestanaArchivos, ElMenuSeAbreDentroDeLaVentanaEnCadaEsquina)
{
    raiz("una", "Una", true);
    auto* p = montar(tecnico.get(), QSize(640, 420));
    const QRect dentro(QPoint(0, 0), ventana->size());
    for (const QPoint esquina : {QPoint(2, 2), QPoint(637, 2), QPoint(2, 417), QPoint(637, 417)}) {
        std::optional<std::optional<QString>> elegido;
        auto tarea = [](QWidget* contexto, QPoint global,
                        std::optional<std::optional<QString>>* destino) -> QCoro::Task<> {
            destino->emplace(co_await MenuCarpeta::elegir(contexto, global));
        }(p, ventana->mapToGlobal(esquina), &elegido);
        MenuCarpeta* menu = nullptr;
        ASSERT_TRUE(esperarQue([&] {
            menu = nullptr;
            for (auto* m : ventana->findChildren<MenuCarpeta*>())
                if (m->isVisible())
                    menu = m;
            return menu != nullptr;
        }));
        EXPECT_TRUE(dentro.contains(menu->tarjeta())) << esquina.x() << "," << esquina.y();
        // Un clic fuera lo cierra sin elegir.
        const QPoint fuera = menu->tarjeta().contains(QPoint(320, 210)) ? QPoint(5, 210) : QPoint(320, 210);
        QTest::mouseClick(menu, Qt::LeftButton, {}, fuera);
        ASSERT_TRUE(esperarQue([&] { return elegido.has_value(); }));
        EXPECT_FALSE(elegido->has_value());
    }
}

TEST_F(PestanaArchivos, SinEditarElMenuSoloAvisa)
{
    raiz("una", "Una", false);
    auto* p = montar(tecnico.get());
    QCoro::waitFor(p->mostrarMenuCarpeta(p->carpetas()->at(0), ventana->mapToGlobal(QPoint(100, 100))));
    EXPECT_EQ(ventana->findChild<MenuCarpeta*>(), nullptr);
    EXPECT_TRUE(mensajesCortos(ventana.get()).contains(u"No tienes permisos para esta acción"_s));
}

// Los atajos solo actúan con la pestaña delante; volver a la raíz cierra la carpeta abierta.
TEST_F(PestanaArchivos, LosAtajosSoloConLaPestanaDelante)
{
    raiz("una", "Una", true);
    auto* p = montar(tecnico.get());
    AtajosBus::setPestanaActiva(u"Inicio"_s);
    AtajosBus::pedirRefrescar();
    AtajosBus::pedirVolverRaiz();
    EXPECT_EQ(p->atendidas(PantallaPestana::Atajo::Refrescar), 0);
    EXPECT_TRUE(p->carpetas().has_value());
    AtajosBus::setPestanaActiva(u"Archivos"_s);
    AtajosBus::pedirRefrescar();
    EXPECT_EQ(p->atendidas(PantallaPestana::Atajo::Refrescar), 1);
    EXPECT_FALSE(p->carpetas().has_value()) << "refrescar vuelve a cargar";
    ASSERT_TRUE(esperarQue([&] { return p->carpetas().has_value(); }));

    std::optional<AperturaCarpeta> abierta;
    p->setFabricaCarpeta([&](const AperturaCarpeta& a) {
        abierta = a;
        return new QWidget;
    });
    QTest::mouseClick(p->tarjetas()[0], Qt::LeftButton, {}, QPoint(40, 40));
    ASSERT_TRUE(abierta.has_value());
    EXPECT_EQ(abierta->carpetaId, u"una"_s);
    EXPECT_TRUE(abierta->permisos.editar);
    ASSERT_TRUE(esperarQue([&] { return p->deslizado() >= 1.0; }));
    // Con una carpeta abierta, refrescar no recarga la lista.
    AtajosBus::pedirRefrescar();
    EXPECT_TRUE(p->carpetas().has_value());
    AtajosBus::setPestanaActiva(u"Inicio"_s);
    AtajosBus::pedirVolverRaiz();
    EXPECT_TRUE(p->carpetaAbierta());
    AtajosBus::setPestanaActiva(u"Archivos"_s);
    AtajosBus::pedirVolverRaiz();
    ASSERT_TRUE(esperarQue([&] { return p->carpetaAbierta() == nullptr; }));
    EXPECT_EQ(p->deslizado(), 0.0);
}

// Un árbol de tres niveles borrado desde la pestaña: ninguna fila de `carpetas`, cada archivo en la papelera
// con la ruta de su carpeta y su objeto en "papelera/<id>/…".
TEST_F(PestanaArchivos, BorrarUnArbolLoMandaTodoALaPapelera)
{
    const auto ids = arbol();
    auto* p = montar(tecnico.get());
    ASSERT_EQ(p->tarjetas().size(), 1);
    auto tarea = p->eliminarCarpeta(p->carpetas()->at(0));
    confirmarEliminar();
    ASSERT_TRUE(esperarQue(
        [&] { return mensajesCortos(ventana.get()).contains(u"Carpeta eliminada correctamente"_s); }, 15000))
        << mensajesCortos(ventana.get()).join(u" | "_s).toStdString() << " eliminando " << p->eliminando()
        << " dialogo " << (ventana->findChild<QWidget*>(u"confirmarEliminarCarpeta"_s) != nullptr)
        << " carpetas " << columna("SELECT count(*) FROM public.carpetas");
    EXPECT_EQ(columna("SELECT count(*) FROM public.carpetas"), "0");
    const std::map<std::string, std::string> rutas = {{"acta", "Obra"},
                                                      {"plano", "Obra / Planos"},
                                                      {"falla", "Obra / Planos"},
                                                      {"detalle", "Obra / Planos / Detalles"}};
    for (const auto& [clave, ruta] : rutas) {
        const auto fila =
            BaseDatosPrueba::instancia().consultar("SELECT activo, ruta_eliminada, eliminado_por, safe_name, "
                                                   "carpeta_id, eliminado_en FROM public.archivos "
                                                   "WHERE id = $1",
                                                   {ids.at(clave)});
        ASSERT_EQ(fila.size(), 1u);
        EXPECT_EQ(fila[0][0], "f") << clave;
        EXPECT_EQ(fila[0][1], ruta) << clave;
        EXPECT_EQ(fila[0][2], tecnico->auth()->sesionActual()->usuarioId().toStdString());
        EXPECT_TRUE(ReglasAdminArchivos::leerHora(QString::fromStdString(fila[0][5]))) << fila[0][5];
        const QString objeto = QString::fromStdString(fila[0][3]);
        EXPECT_TRUE(
            existeObjeto(AlmacenArchivos::rutaPapelera(QString::fromStdString(ids.at(clave)), objeto)));
        EXPECT_FALSE(existeObjeto(AlmacenArchivos::rutaObjeto(QString::fromStdString(fila[0][4]), objeto)));
    }
    ASSERT_TRUE(esperarQue([&] { return p->carpetas().has_value() && p->carpetas()->isEmpty(); }));
}

// Un fallo a medias (la fila de "falla.pdf" no se deja cambiar) para el borrado con un mensaje en rojo: lo ya
// movido está en la papelera, "falla.pdf" sigue vivo con su objeto en su sitio y lo demás, sin tocar.
TEST_F(PestanaArchivos, UnFalloAMediasParaSinPerderNingunArchivo)
{
    const auto ids = arbol();
    BaseDatosPrueba::instancia().ejecutar(
        "CREATE FUNCTION public.falla_a_medias() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
        "IF NEW.nombre = 'falla.pdf' AND NOT NEW.activo THEN RAISE EXCEPTION 'fallo provocado'; END IF; "
        "RETURN NEW; END $$;"
        "CREATE TRIGGER falla_a_medias BEFORE UPDATE ON public.archivos FOR EACH ROW "
        "EXECUTE FUNCTION public.falla_a_medias()");
    auto* p = montar(tecnico.get());
    auto tarea = p->eliminarCarpeta(p->carpetas()->at(0));
    confirmarEliminar();
    ASSERT_TRUE(esperarQue(
        [&] {
            for (const QString& m : mensajesCortos(ventana.get()))
                if (m.startsWith(u"Error al eliminar la carpeta: "_s))
                    return true;
            return false;
        },
        15000));
    BaseDatosPrueba::instancia().ejecutar("DROP TRIGGER falla_a_medias ON public.archivos;"
                                          "DROP FUNCTION public.falla_a_medias()");
    // Lo más hondo se hizo primero.
    EXPECT_EQ(columna("SELECT activo FROM public.archivos WHERE id = $1", {ids.at("detalle")}), "f");
    EXPECT_EQ(columna("SELECT count(*) FROM public.carpetas WHERE id = 'detalles'"), "0");
    EXPECT_TRUE(existeObjeto(
        AlmacenArchivos::rutaPapelera(QString::fromStdString(ids.at("detalle")), u"Detalle_n.png"_s)));
    // El que falló sigue vivo y su objeto está donde su fila lo espera.
    EXPECT_EQ(columna("SELECT activo FROM public.archivos WHERE id = $1", {ids.at("falla")}), "t");
    EXPECT_TRUE(existeObjeto(u"planos/falla.pdf"_s));
    // Lo demás, sin tocar.
    EXPECT_EQ(columna("SELECT count(*) FROM public.carpetas WHERE id IN ('obra', 'planos')"), "2");
    EXPECT_EQ(columna("SELECT activo FROM public.archivos WHERE id = $1", {ids.at("acta")}), "t");
    EXPECT_TRUE(existeObjeto(u"obra/Acta_final.pdf"_s));
    const std::string plano = columna("SELECT activo FROM public.archivos WHERE id = $1", {ids.at("plano")});
    if (plano == "t")
        EXPECT_TRUE(existeObjeto(u"planos/Plano_planta.dwg"_s));
    else
        EXPECT_TRUE(existeObjeto(
            AlmacenArchivos::rutaPapelera(QString::fromStdString(ids.at("plano")), u"Plano_planta.dwg"_s)));
}

// El formulario: un nombre en blanco no envía nada; sin imagen guarda la portada por defecto con escala 1 y
// el deslizador apagado; una creación reintentada con la misma clave no hace otra carpeta.
TEST_F(PestanaArchivos, CrearSinImagenYReintentarNoDuplica)
{
    auto* p = montar(admin.get());
    auto tarea = p->crearCarpeta();
    FormularioCarpetaRaiz* f = nullptr;
    ASSERT_TRUE(esperarQue([&] { return (f = ventana->findChild<FormularioCarpetaRaiz*>()) != nullptr; }));
    EXPECT_FALSE(f->deslizador()->isEnabled());
    EXPECT_FALSE(f->restablecer()->isEnabled());
    EXPECT_EQ(f->porcentaje()->text(), u"100%"_s);
    f->campoNombre()->setText(u"   "_s);
    QCoro::waitFor(f->guardar());
    EXPECT_TRUE(mensajesCortos(ventana.get()).contains(u"Debes ingresar un nombre"_s));
    EXPECT_EQ(columna("SELECT count(*) FROM public.carpetas"), "0");
    f->campoNombre()->setText(u"  Contratos 2025 "_s);
    f->campoDescripcion()->setPlainText(u"Firmados"_s);
    f->deslizador()->setValue(150); // apagado: no debería poder, y aun así no cuenta
    QCoro::waitFor(f->guardar());
    ASSERT_TRUE(esperarQue([&] { return ventana->findChild<FormularioCarpetaRaiz*>() == nullptr; }));
    const auto fila = BaseDatosPrueba::instancia().consultar(
        "SELECT nombre, descripcion, imagen, imagen_scale, ver_por_defecto, usuario_id, created_at FROM "
        "public.carpetas");
    ASSERT_EQ(fila.size(), 1u);
    EXPECT_EQ(fila[0][0], "Contratos 2025");
    EXPECT_EQ(fila[0][1], "Firmados");
    EXPECT_TRUE(QString::fromStdString(fila[0][2])
                    .endsWith(u"/storage/v1/object/public/carpetas/CarpetaDefecto.png"_s));
    EXPECT_EQ(fila[0][4], "t");
    EXPECT_EQ(fila[0][5], admin->auth()->sesionActual()->usuarioId().toStdString());
    EXPECT_FALSE(fila[0][6].empty());
    // La portada por defecto existe en su cubo público.
    EXPECT_TRUE(esperar(admin->cubo(u"carpetas"_s).descargar(u"CarpetaDefecto.png"_s)).ok());
    ASSERT_TRUE(esperarQue([&] { return p->tarjetas().size() == 1; }));

    // La misma clave dos veces (la primera respuesta se perdió): una sola carpeta.
    AlmacenArchivos almacen(admin.get());
    DatosCarpetaRaiz datos;
    datos.nombre = u"Reintento"_s;
    const QUuid clave = QUuid::createUuid();
    const auto a = esperar(almacen.crearCarpetaRaiz(datos, clave));
    const auto b = esperar(almacen.crearCarpetaRaiz(datos, clave));
    ASSERT_TRUE(a.ok() && b.ok());
    EXPECT_EQ(AlmacenArchivos::texto(*a, "id"), AlmacenArchivos::texto(*b, "id"));
    EXPECT_EQ(columna("SELECT count(*) FROM public.carpetas WHERE nombre = 'Reintento'"), "1");
    EXPECT_EQ(
        columna(
            "SELECT count(*) FROM public.permisos_carpetas p JOIN public.carpetas c ON c.id = p.carpeta_id "
            "WHERE c.nombre = 'Reintento'"),
        "1");
}

// Una creación cuya primera petición falla y se reintenta desde el mismo formulario deja una carpeta.
TEST_F(PestanaArchivos, UnPrimerIntentoFallidoYElReintentoDejanUnaCarpeta)
{
    auto* p = montar(admin.get());
    auto tarea = p->crearCarpeta();
    FormularioCarpetaRaiz* f = nullptr;
    ASSERT_TRUE(esperarQue([&] { return (f = ventana->findChild<FormularioCarpetaRaiz*>()) != nullptr; }));
    f->campoNombre()->setText(u"Una vez"_s);
    ServidorBackendPrueba::instancia().forzarRespuesta("/rest/v1/rpc/crear_carpeta", 503);
    QCoro::waitFor(f->guardar());
    EXPECT_TRUE(ventana->findChild<FormularioCarpetaRaiz*>()) << "tras un fallo sigue abierto";
    bool conError = false;
    for (const QString& m : mensajesCortos(ventana.get()))
        conError = conError || m.startsWith(u"Error: "_s);
    EXPECT_TRUE(conError);
    QCoro::waitFor(f->guardar());
    ASSERT_TRUE(esperarQue([&] { return ventana->findChild<FormularioCarpetaRaiz*>() == nullptr; }));
    EXPECT_EQ(columna("SELECT count(*) FROM public.carpetas WHERE nombre = 'Una vez'"), "1");
}

// Una portada PNG se guarda como JPEG en "carpetas/<ms>.jpg"; al cambiarla, la anterior se quita del cubo
// (la de por defecto, nunca).
TEST_F(PestanaArchivos, LaPortadaElegidaEsJpegYLaAnteriorSeQuita)
{
    QTemporaryDir dir;
    const QString png = dir.filePath(u"portada.png"_s);
    QImage imagen(64, 40, QImage::Format_ARGB32);
    imagen.fill(Qt::red);
    ASSERT_TRUE(imagen.save(png, "PNG"));
    FormularioCarpetaRaiz::fijarSelectorImagen([png](QWidget*) { return png; });
    auto* p = montar(admin.get());
    auto tarea = p->crearCarpeta();
    FormularioCarpetaRaiz* f = nullptr;
    ASSERT_TRUE(esperarQue([&] { return (f = ventana->findChild<FormularioCarpetaRaiz*>()) != nullptr; }));
    f->campoNombre()->setText(u"Con portada"_s);
    f->seleccionarImagen();
    EXPECT_TRUE(f->deslizador()->isEnabled());
    f->deslizador()->setValue(150);
    EXPECT_EQ(f->porcentaje()->text(), u"150%"_s);
    QCoro::waitFor(f->guardar());
    const std::string url = columna("SELECT imagen FROM public.carpetas WHERE nombre = 'Con portada'");
    const QString prefijo = admin->cubo(u"carpetas"_s).urlPublica(u"carpetas/"_s);
    ASSERT_TRUE(QString::fromStdString(url).startsWith(prefijo)) << url;
    ASSERT_TRUE(QString::fromStdString(url).endsWith(u".jpg"_s));
    EXPECT_EQ(columna("SELECT imagen_scale FROM public.carpetas WHERE nombre = 'Con portada'"), "1.5");
    const QString ruta = QString::fromStdString(url).mid(prefijo.size() - 9);
    const auto bytes = esperar(admin->cubo(u"carpetas"_s).descargar(ruta));
    ASSERT_TRUE(bytes.ok());
    QBuffer b(const_cast<QByteArray*>(&bytes.valor()));
    EXPECT_EQ(QImageReader(&b).format(), "jpeg");

    // Editarla con otra imagen: la anterior se va del cubo, la fila apunta a la nueva.
    ASSERT_TRUE(esperarQue([&] { return ventana->findChild<FormularioCarpetaRaiz*>() == nullptr; }));
    const json fila = {{"id", columna("SELECT id FROM public.carpetas WHERE nombre = 'Con portada'")},
                       {"nombre", "Con portada"},
                       {"descripcion", ""},
                       {"imagen", url},
                       {"imagen_scale", 1.5}};
    QTest::qWait(5); // otra marca de milisegundos para el objeto nuevo
    auto edicion = p->editarCarpeta(fila);
    ASSERT_TRUE(esperarQue([&] { return (f = ventana->findChild<FormularioCarpetaRaiz*>()) != nullptr; }));
    EXPECT_EQ(f->porcentaje()->text(), u"150%"_s);
    f->seleccionarImagen();
    EXPECT_EQ(f->porcentaje()->text(), u"100%"_s);
    QCoro::waitFor(f->guardar());
    const std::string nueva = columna("SELECT imagen FROM public.carpetas WHERE nombre = 'Con portada'");
    EXPECT_NE(nueva, url);
    EXPECT_FALSE(esperar(admin->cubo(u"carpetas"_s).descargar(ruta)).ok()) << "la portada anterior sigue";
    // La portada por defecto no la quita nadie.
    const auto defecto = esperar(admin->cubo(u"carpetas"_s).borrar({u"CarpetaDefecto.png"_s}));
    EXPECT_TRUE(!defecto.ok() || defecto->empty());
    EXPECT_TRUE(esperar(admin->cubo(u"carpetas"_s).descargar(u"CarpetaDefecto.png"_s)).ok());
}

} // namespace ArchivosScreenPrueba
