// El navegador de una carpeta y sus subidas, contra el servidor local: el reemplazo de un archivo del mismo
// nombre (la primera fila conserva su id; las demás y sus objetos se van), lo que queda tras un fallo
// forzado después de subir o dentro de la función de las filas, dos nombres que dan el mismo nombre de
// objeto sin ser el mismo archivo, el tamaño máximo del cubo, el derecho de solo ver, la carga del contenido
// (subcarpetas sin derecho, la llamada de derechos que sobra, una carga vieja que llega tarde, la galería que
// empieza en la imagen abierta) y, sin pantalla, la carpeta vacía, los títulos de la capa de progreso, la
// disposición estrecha y el área donde se sueltan archivos.

#include "ApoyoBackend.h"
#include "RelojFalso.h"

#include "Kit/Marco/SnackBarUtils.h"
#include "Main/Navegacion/Pestanas/Archivos/AlmacenArchivos.h"
#include "Main/Navegacion/Pestanas/Archivos/Subcarpetas/CarpetaScreen.h"
#include "Main/Navegacion/Pestanas/Archivos/Subcarpetas/DropUploadArea.h"
#include "Plataforma/Backend/CuboAlmacenamiento.h"
#include "Plataforma/Toolkit/Navegador.h"
#include "Plataforma/Visores/VisorImagenScreen.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <QCoroTimer>

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;
using ApoyoBackend::esperar;

namespace CarpetaScreenPrueba {

QStringList mensajesCortos(QWidget* raiz)
{
    QStringList r;
    for (QWidget* w : raiz->findChildren<QWidget*>(QString::fromLatin1(SnackBarUtils::nombreTarjeta)))
        for (QLabel* l : w->findChildren<QLabel*>())
            if (l->text().size() > 2)
                r << l->text();
    return r;
}

std::vector<std::vector<std::string>> filas(const std::string& sql,
                                            const std::vector<std::string>& parametros = {})
{
    return BaseDatosPrueba::instancia().consultar(sql, parametros);
}

std::string columna(const std::string& sql, const std::vector<std::string>& parametros = {})
{
    const auto f = filas(sql, parametros);
    return f.empty() ? std::string() : f[0][0];
}

class Carpeta : public ::testing::Test
{
protected:
    void SetUp() override
    {
        BaseDatosPrueba::instancia().ejecutar(
            "DROP TRIGGER IF EXISTS falla_al_escribir ON public.archivos;"
            "TRUNCATE public.archivos, public.carpetas, public.grupos CASCADE;"
            "DELETE FROM storage.objects WHERE bucket_id = 'archivos';"
            "UPDATE storage.buckets SET file_size_limit = 5368709120 WHERE id = 'archivos'");
        admin = ApoyoBackend::clienteConSesion("admin.carpeta@velmora.test", "Secreto-Carpeta1", "admin");
        tecnico = ApoyoBackend::clienteConSesion("tecnico.carpeta@velmora.test", "Secreto-Carpeta2");
        idTecnico = tecnico->auth()->sesionActual()->usuarioId().toStdString();
        // "obra" (el técnico edita) con "planos" y "fotos"; "lectura" (el técnico solo ve).
        BaseDatosPrueba::instancia().ejecutar(
            "INSERT INTO public.carpetas (id, parent_id, nombre) VALUES ('obra', NULL, 'Obra'), "
            "('planos', 'obra', 'Planos'), ('fotos', 'obra', 'Fotos'), ('oculta', 'obra', 'Oculta'), "
            "('lectura', NULL, 'Lectura')");
        filas("INSERT INTO public.permisos_carpetas (carpeta_id, usuario_id, puede_ver, puede_editar) VALUES "
              "('obra', $1, true, true), ('planos', $1, true, false), ('fotos', $1, true, false), "
              "('oculta', $1, false, false), ('lectura', $1, true, false) RETURNING id",
              {idTecnico});
        almacen = std::make_unique<AlmacenArchivos>(tecnico.get());
        ServidorBackendPrueba::instancia().llamadasRpc();
    }
    void TearDown() override
    {
        ventana.reset();
        CarpetaScreen::fijarSelectorArchivo({});
        BaseDatosPrueba::instancia().ejecutar("DROP TRIGGER IF EXISTS falla_al_escribir ON public.archivos;"
                                              "UPDATE storage.buckets SET file_size_limit = 5368709120 "
                                              "WHERE id = 'archivos'");
    }

    // Un archivo vivo (o en la papelera) con su objeto, puesto por el administrador. Da su id.
    std::string archivo(const std::string& carpeta, const std::string& nombre, bool activo = true,
                        const QByteArray& bytes = {})
    {
        const QString objeto = AlmacenArchivos::nombreSeguro(QString::fromStdString(nombre));
        const std::string id =
            columna("INSERT INTO public.archivos (carpeta_id, nombre, safe_name, activo) VALUES "
                    "($1, $2, $3, $4::boolean) RETURNING id",
                    {carpeta, nombre, objeto.toStdString(), activo ? "true" : "false"});
        CuboAlmacenamiento::OpcionesSubida o;
        o.sobrescribir = true;
        EXPECT_TRUE(esperar(admin->cubo(u"archivos"_s)
                                .subir(AlmacenArchivos::rutaObjeto(QString::fromStdString(carpeta), objeto),
                                       bytes.isEmpty() ? QByteArray::fromStdString(nombre) : bytes, o))
                        .ok());
        return id;
    }

    Resultado<json, FalloSubida> subir(const QString& carpeta, const QString& nombre, const QByteArray& bytes,
                                       AlmacenArchivos* con = nullptr)
    {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        return esperar((con ? con : almacen.get())->guardarArchivoSubido(carpeta, nombre, &buffer, {}));
    }

    // Los archivos vivos de la carpeta como "nombre|safe_name", por id.
    static std::vector<std::string> vivos(const std::string& carpeta)
    {
        std::vector<std::string> r;
        for (const auto& f :
             filas("SELECT nombre || '|' || safe_name FROM public.archivos WHERE carpeta_id = $1 "
                   "AND activo ORDER BY id",
                   {carpeta}))
            r.push_back(f[0]);
        return r;
    }
    static std::vector<std::string> objetos(const std::string& carpeta)
    {
        std::vector<std::string> r;
        for (const auto& f :
             filas("SELECT name FROM storage.objects WHERE bucket_id = 'archivos' AND name LIKE $1 "
                   "ORDER BY name COLLATE \"C\"",
                   {carpeta + "/%"}))
            r.push_back(f[0]);
        return r;
    }
    // Cada fila viva nombra un objeto que existe.
    static void cadaFilaConSuObjeto(const std::string& carpeta)
    {
        for (const auto& f :
             filas("SELECT a.safe_name FROM public.archivos a WHERE a.carpeta_id = $1 AND a.activo "
                   "AND NOT EXISTS (SELECT 1 FROM storage.objects o WHERE o.bucket_id = 'archivos' "
                   "AND o.name = a.carpeta_id || '/' || a.safe_name)",
                   {carpeta}))
            ADD_FAILURE() << "fila sin objeto: " << f[0];
    }
    QByteArray bytesDe(const std::string& ruta)
    {
        return esperar(admin->cubo(u"archivos"_s).descargar(QString::fromStdString(ruta)))
            .valorO(QByteArray());
    }

    CarpetaScreen* montar(const QString& carpeta, bool editar, QSize tamano = QSize(1000, 700),
                          std::optional<QString> archivoInicial = std::nullopt,
                          CarpetaScreen::AlAbrirDestino alAbrirDestino = {})
    {
        ventana = std::make_unique<Navegador>();
        ventana->resize(tamano);
        auto* p = new CarpetaScreen(almacen.get(), carpeta, u"Obra"_s, PermisosCarpeta{true, editar, true},
                                    std::move(archivoInicial), std::move(alAbrirDestino));
        ventana->empujar(p, Transicion::ninguna());
        ventana->show();
        EXPECT_TRUE(esperarQue([&] { return !p->cargando() && !p->ruta().isEmpty(); }));
        return p;
    }

    std::unique_ptr<ClienteBackend> admin, tecnico;
    std::unique_ptr<AlmacenArchivos> almacen;
    std::unique_ptr<Navegador> ventana;
    std::string idTecnico;
};

// --- Reemplazo -----------------------------------------------------------------------------

// Lo que deja una subida según lo que ya hay: los vivos (nombre|objeto, por id), los objetos de la carpeta
// y si la primera fila del mismo nombre conserva su id.
TEST_F(Carpeta, SubirReemplazaElArchivoDelMismoNombre)
{
    struct Caso
    {
        const char* nombre;
        std::vector<std::pair<std::string, bool>> antes; // (nombre, vivo)
        QString sube;
        std::vector<std::string> vivosDespues;
        std::vector<std::string> objetosDespues;
        bool conservaId;
    };
    const std::vector<Caso> casos = {
        {"mayúsculas",
         {{"Informe.pdf", true}},
         u"informe.PDF"_s,
         {"informe.PDF|informe.PDF"},
         {"obra/informe.PDF"},
         true},
        {"tildes y dos duplicados",
         {{"accion.PDF", true}, {"ACCION.pdf", true}},
         u"Acción.pdf"_s,
         {"Acción.pdf|Accion.pdf"},
         {"obra/Accion.pdf"},
         true},
        {"solo en la papelera",
         {{"viejo.pdf", false}},
         u"viejo.pdf"_s,
         {"viejo.pdf|viejo.pdf"},
         {"obra/viejo.pdf"},
         false},
        {"el mismo dos veces",
         {{"doble.pdf", true}},
         u"doble.pdf"_s,
         {"doble.pdf|doble.pdf"},
         {"obra/doble.pdf"},
         true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        BaseDatosPrueba::instancia().ejecutar(
            "DELETE FROM public.archivos; DELETE FROM storage.objects WHERE bucket_id = 'archivos'");
        std::string primero;
        for (const auto& [nombre, vivo] : c.antes) {
            const std::string id = archivo("obra", nombre, vivo);
            if (primero.empty() && vivo)
                primero = id;
        }
        // Lo de la papelera no cuenta: su objeto (en la carpeta, puesto a mano aquí) se borra aparte.
        if (!c.conservaId)
            BaseDatosPrueba::instancia().ejecutar("DELETE FROM storage.objects WHERE bucket_id = 'archivos'");
        const auto r = subir(u"obra"_s, c.sube, "nuevo");
        ASSERT_TRUE(r.ok()) << r.error().error.texto().toStdString();
        EXPECT_EQ(vivos("obra"), c.vivosDespues);
        EXPECT_EQ(objetos("obra"), c.objetosDespues);
        if (c.conservaId)
            EXPECT_EQ(AlmacenArchivos::texto(r.valor(), "id").toStdString(), primero);
        EXPECT_EQ(AlmacenArchivos::texto(r.valor(), "usuario_id").toStdString(), idTecnico);
        EXPECT_EQ(bytesDe(c.objetosDespues.front()), "nuevo");
        if (!c.conservaId)
            EXPECT_EQ(columna("SELECT count(*) FROM public.archivos WHERE NOT activo"), "1");
    }
    // Subirlo de nuevo: una fila y un objeto.
    ASSERT_TRUE(subir(u"obra"_s, u"doble.pdf"_s, "otra vez").ok());
    EXPECT_EQ(vivos("obra"), (std::vector<std::string>{"doble.pdf|doble.pdf"}));
    EXPECT_EQ(objetos("obra"), (std::vector<std::string>{"obra/doble.pdf"}));
    EXPECT_EQ(bytesDe("obra/doble.pdf"), "otra vez");
}

// Un fallo después de subir (la función de las filas no contesta) o dentro de ella (una fila que no se
// puede escribir, tras borrar los demás duplicados): las filas siguen como estaban, cada una con su objeto,
// y el objeto nuevo que no es de ninguna no queda.
TEST_F(Carpeta, UnFalloTrasSubirDejaCadaFilaConSuObjeto)
{
    for (const bool enLaFuncion : {false, true}) {
        SCOPED_TRACE(enLaFuncion ? "dentro de la función" : "tras subir");
        BaseDatosPrueba::instancia().ejecutar(
            "DELETE FROM public.archivos; DELETE FROM storage.objects WHERE bucket_id = 'archivos'");
        const std::string a = archivo("obra", "Informe.pdf");
        const std::string b = archivo("obra", "INFORME.pdf");
        if (enLaFuncion)
            BaseDatosPrueba::instancia().ejecutar(
                "CREATE OR REPLACE FUNCTION public.falla_al_escribir() RETURNS trigger LANGUAGE plpgsql AS "
                "$$ "
                "BEGIN RAISE EXCEPTION 'fallo forzado'; END $$;"
                "CREATE TRIGGER falla_al_escribir BEFORE UPDATE ON public.archivos "
                "FOR EACH ROW EXECUTE FUNCTION public.falla_al_escribir()");
        else
            ServidorBackendPrueba::instancia().forzarRespuesta("/rest/v1/rpc/reemplazar_archivo", 500);
        const auto r = subir(u"obra"_s, u"informe.pdf"_s, "nuevo");
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(vivos("obra"),
                  (std::vector<std::string>{"Informe.pdf|Informe.pdf", "INFORME.pdf|INFORME.pdf"}));
        cadaFilaConSuObjeto("obra");
        EXPECT_EQ(objetos("obra"), (std::vector<std::string>{"obra/INFORME.pdf", "obra/Informe.pdf"}));
        EXPECT_EQ(bytesDe("obra/Informe.pdf"), "Informe.pdf");
        BaseDatosPrueba::instancia().ejecutar("DROP TRIGGER IF EXISTS falla_al_escribir ON public.archivos");
        (void)a;
        (void)b;
    }
}

// "a b.pdf" y "a_b.pdf" dan el mismo nombre de objeto sin ser el mismo archivo: el nuevo toma otro y los
// bytes de los dos quedan.
TEST_F(Carpeta, DosNombresConElMismoObjetoGuardanLosDos)
{
    archivo("obra", "a_b.pdf", true, "el de antes");
    archivo("obra", "a_b_1.pdf", true, "otro más");
    const auto r = subir(u"obra"_s, u"a b.pdf"_s, "el nuevo");
    ASSERT_TRUE(r.ok()) << r.error().error.texto().toStdString();
    EXPECT_EQ(vivos("obra"),
              (std::vector<std::string>{"a_b.pdf|a_b.pdf", "a_b_1.pdf|a_b_1.pdf", "a b.pdf|a_b_2.pdf"}));
    EXPECT_EQ(bytesDe("obra/a_b.pdf"), "el de antes");
    EXPECT_EQ(bytesDe("obra/a_b_1.pdf"), "otro más");
    EXPECT_EQ(bytesDe("obra/a_b_2.pdf"), "el nuevo");
    // Sin extensión, el sufijo va al final.
    EXPECT_EQ(AlmacenArchivos::nombreObjetoLibre(u"LEEME"_s, {u"LEEME"_s}), u"LEEME_1"_s);
    EXPECT_EQ(AlmacenArchivos::nombreObjetoLibre(u".bashrc"_s, {u".bashrc"_s}), u".bashrc_1"_s);
}

// El mismo nombre: sin tildes y sin mayúsculas, pero los espacios y "_" cuentan tal cual.
TEST(MismoNombre, SinTildesNiMayusculas)
{
    EXPECT_TRUE(AlmacenArchivos::mismoNombre(u"Acción.pdf"_s, u"ACCION.PDF"_s));
    EXPECT_TRUE(AlmacenArchivos::mismoNombre(u"Ñandú.png"_s, u"nandu.png"_s));
    EXPECT_FALSE(AlmacenArchivos::mismoNombre(u"a b.pdf"_s, u"a_b.pdf"_s));
    EXPECT_FALSE(AlmacenArchivos::mismoNombre(u"informe.pdf"_s, u"informe.pdf "_s));
}

// El tamaño máximo del cubo: el almacenamiento rechaza con su estado y no se escribe nada.
TEST_F(Carpeta, ElTamanoMaximoDelCuboNoEscribeNada)
{
    BaseDatosPrueba::instancia().ejecutar(
        "UPDATE storage.buckets SET file_size_limit = 8 WHERE id = 'archivos'");
    const auto r = subir(u"obra"_s, u"grande.pdf"_s, "más de ocho bytes");
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(r.error().delAlmacenamiento);
    EXPECT_EQ(AlmacenArchivos::motivoError(r.error()),
              u"The object exceeded the maximum allowed size (413)"_s);
    EXPECT_TRUE(vivos("obra").empty());
    EXPECT_TRUE(objetos("obra").empty());
    EXPECT_TRUE(subir(u"obra"_s, u"cabe.pdf"_s, "ocho").ok());
}

// Con "ver" y sin "editar", el backend rechaza la subida y la función de las filas aunque el cliente lo
// intente.
TEST_F(Carpeta, SoloVerNoSubeNiEscribeFilas)
{
    const std::string id = archivo("lectura", "manual.pdf");
    const auto r = subir(u"lectura"_s, u"manual.pdf"_s, "cambiado");
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(bytesDe("lectura/manual.pdf"), "manual.pdf");
    json p = {{"p_carpeta_id", "lectura"},
              {"p_nombre", "manual.pdf"},
              {"p_safe_name", "manual.pdf"},
              {"p_url", "x"},
              {"p_created_at", "2025-01-01T10:00:00.000"},
              {"p_duplicados", json::array({std::stoll(id)})}};
    const auto rpc = esperar(tecnico->rpc(u"reemplazar_archivo"_s, p, true));
    ASSERT_FALSE(rpc.ok());
    EXPECT_EQ(rpc.error().codigo, u"42501"_s);
    EXPECT_EQ(vivos("lectura"), (std::vector<std::string>{"manual.pdf|manual.pdf"}));
}

// --- Carga del contenido --------------------------------------------------------------------

TEST(SubcarpetasVisibles, SoloConVerVerdadero)
{
    const QList<json> subcarpetas = {json{{"id", "a"}}, json{{"id", "b"}}, json{{"id", "c"}},
                                     json{{"id", "d"}}};
    const json derechos = json::array(
        {json{{"carpeta_id", "a"}, {"puede_ver", true}}, json{{"carpeta_id", "b"}, {"puede_ver", "true"}},
         json{{"carpeta_id", "d"}, {"puede_ver", true}}, json{{"carpeta_id", "d"}, {"puede_ver", false}},
         json{{"carpeta_id", "otra"}, {"puede_ver", true}}});
    const auto visibles = CarpetaScreen::subcarpetasVisibles(subcarpetas, derechos);
    ASSERT_EQ(visibles.size(), 1);
    EXPECT_EQ(visibles[0]["id"], "a");
}

// Subcarpetas: sin fila de derechos o sin "ver" no salen; en una carpeta sin subcarpetas no se piden
// derechos (lo cuenta el servidor).
TEST_F(Carpeta, SubcarpetasSinVerNoSalenYSinSubcarpetasNoHayLlamada)
{
    BaseDatosPrueba::instancia().ejecutar(
        "INSERT INTO public.carpetas (id, parent_id, nombre) VALUES ('sin-fila', 'obra', 'Sin fila')");
    archivo("obra", "plano.pdf");
    CarpetaScreen* p = montar(u"obra"_s, true);
    QStringList ids;
    for (const json& s : p->subcarpetas())
        ids << AlmacenArchivos::texto(s, "id");
    ids.sort();
    EXPECT_EQ(ids, (QStringList{u"fotos"_s, u"planos"_s}));
    EXPECT_EQ(p->tarjetasSubcarpeta().size(), 2);
    EXPECT_EQ(p->filasArchivo().size(), 1);
    auto contar = [] {
        int n = 0;
        for (const auto& [f, _] : ServidorBackendPrueba::instancia().llamadasRpc())
            n += f == "permisos_efectivos_usuario";
        return n;
    };
    EXPECT_EQ(contar(), 1);
    p->abrirSubcarpeta(u"planos"_s, u"Planos"_s);
    ASSERT_TRUE(esperarQue([&] { return p->enCache(u"planos"_s) && !p->cargando(); }));
    EXPECT_TRUE(p->vistaVacia()->isVisible());
    EXPECT_EQ(contar(), 0);
    // Volver por la ficha de la raíz: de lo guardado, sin consultas.
    ServidorBackendPrueba::instancia().peticiones();
    ASSERT_TRUE(esperarQue([&] { return p->fichas().size() == 2; }));
    p->fichas().first()->click();
    EXPECT_EQ(p->carpetaIdActual(), u"obra"_s);
    EXPECT_EQ(p->subcarpetas().size(), 2);
    EXPECT_FALSE(p->cargando());
}

// Una carga que acaba cuando ya se ve otra carpeta no la reemplaza.
TEST_F(Carpeta, UnaCargaViejaNoReemplazaLaCarpetaQueSeVe)
{
    archivo("fotos", "foto.png");
    archivo("planos", "plano.pdf");
    CarpetaScreen* p = montar(u"obra"_s, true);
    p->abrirSubcarpeta(u"fotos"_s, u"Fotos"_s);
    ASSERT_TRUE(esperarQue([&] { return p->enCache(u"fotos"_s) && !p->cargando(); }));
    // "planos" empieza a cargar; "fotos" sale en seguida de lo guardado; después llega "planos".
    p->abrirSubcarpeta(u"planos"_s, u"Planos"_s);
    p->abrirSubcarpeta(u"fotos"_s, u"Fotos"_s);
    ASSERT_TRUE(esperarQue([&] { return p->enCache(u"planos"_s); }));
    QTest::qWait(50);
    EXPECT_EQ(p->carpetaIdActual(), u"fotos"_s);
    ASSERT_EQ(p->archivos().size(), 1);
    EXPECT_EQ(AlmacenArchivos::texto(p->archivos()[0], "nombre"), u"foto.png"_s);
    EXPECT_FALSE(p->cargando());
    ASSERT_TRUE(esperarQue([&] { return !p->ruta().isEmpty() && p->ruta().last().id == u"fotos"_s; }));
}

// La galería empieza en la imagen abierta aunque la lista venga en otro orden.
TEST(IndiceGaleria, EnElOrdenDeLaGaleria)
{
    const QList<json> filas = {json{{"id", 30}, {"nombre", "c.PNG"}}, json{{"id", 10}, {"nombre", "a.jpg"}},
                               json{{"id", 25}, {"nombre", "doc.pdf"}}, json{{"id", 20}, {"nombre", "b.gif"}},
                               json{{"id", 5}, {"nombre", "d.webp"}}};
    EXPECT_EQ(CarpetaScreen::indiceEnGaleria(filas, filas[0]), 2);
    EXPECT_EQ(CarpetaScreen::indiceEnGaleria(filas, filas[1]), 0);
    EXPECT_EQ(CarpetaScreen::indiceEnGaleria(filas, filas[3]), 1);
    EXPECT_EQ(CarpetaScreen::indiceEnGaleria(filas, filas[2]), 0);
}

TEST_F(Carpeta, AbrirUnaImagenEmpiezaLaGaleriaEnElla)
{
    // Ids al revés del orden en que el backend las devolvería por inserción.
    BaseDatosPrueba::instancia().ejecutar(
        "SELECT setval(pg_get_serial_sequence('public.archivos', 'id'), 100)");
    const std::string segunda = archivo("fotos", "zeta.png");
    BaseDatosPrueba::instancia().ejecutar(
        "SELECT setval(pg_get_serial_sequence('public.archivos', 'id'), 10)");
    archivo("fotos", "alfa.png");
    CarpetaScreen* p = montar(u"fotos"_s, false);
    json fila;
    for (const json& f : p->archivos())
        if (AlmacenArchivos::texto(f, "id").toStdString() == segunda)
            fila = f;
    ASSERT_FALSE(fila.is_null());
    p->abrirArchivo(fila);
    ASSERT_TRUE(esperarQue([&] { return p->tipoVisor() == u"png"_s; }));
    auto* galeria = qobject_cast<VisorImagenScreen*>(p->visor());
    ASSERT_TRUE(galeria);
    ASSERT_TRUE(esperarQue([&] { return !galeria->cargando(); }));
    EXPECT_EQ(galeria->indiceActual(), 1);
    EXPECT_EQ(galeria->galeria()[1].nombre, u"zeta.png"_s);
    p->cerrarVisor();
    EXPECT_EQ(p->visor(), nullptr);
}

// Un archivo sin visor: el panel con su nombre entre comillas, y "Cerrar" lo quita.
TEST_F(Carpeta, SinVisorElPanelConSuNombre)
{
    archivo("obra", "LEEME");
    CarpetaScreen* p = montar(u"obra"_s, true);
    ASSERT_EQ(p->archivos().size(), 1);
    p->abrirArchivo(p->archivos()[0]);
    ASSERT_TRUE(esperarQue([&] { return p->tipoVisor() == u"leeme"_s; }));
    auto* texto = p->visor()->findChild<QLabel*>(u"textoSinVisor"_s);
    ASSERT_TRUE(texto);
    EXPECT_EQ(texto->text(), u"No hay visor para \"LEEME\""_s);
    p->visor()->findChild<QAbstractButton*>(u"cerrarSinVisor"_s)->click();
    EXPECT_TRUE(p->tipoVisor().isEmpty());
}

// El panel sin visor que se ve encima, con el nombre de su archivo; vacío sin visor.
QString panelSinVisor(CarpetaScreen* p)
{
    if (!p->visor())
        return {};
    auto* texto = p->visor()->findChild<QLabel*>(u"textoSinVisor"_s);
    return texto ? texto->text() : u"(otro visor)"_s;
}

// Abierta con el id de un archivo, la carpeta abre ese archivo en cuanto carga su contenido (y no otro de la
// misma carpeta); con un id que no es de la carpeta, solo la carpeta.
TEST_F(Carpeta, ConArchivoInicialLoAbreAlCargar)
{
    archivo("obra", "LEEME");
    const std::string notas = archivo("obra", "NOTAS.xyz");
    archivo("planos", "OTRO.xyz");
    const std::string deOtra = columna("SELECT id FROM public.archivos WHERE nombre = 'OTRO.xyz'");
    struct Caso
    {
        const char* nombre;
        std::string id;
        QString panel;
    };
    for (const Caso& c :
         {Caso{"de la carpeta", notas, u"No hay visor para \"NOTAS.xyz\""_s},
          Caso{"de otra carpeta", deOtra, QString()}, Caso{"que no existe", "999999", QString()}}) {
        SCOPED_TRACE(c.nombre);
        CarpetaScreen* p = montar(u"obra"_s, true, QSize(1000, 700), QString::fromStdString(c.id));
        if (c.panel.isEmpty()) {
            QTest::qWait(100);
            EXPECT_TRUE(p->tipoVisor().isEmpty()) << p->tipoVisor().toStdString();
            EXPECT_EQ(p->archivos().size(), 2);
        } else {
            ASSERT_TRUE(esperarQue([&] { return !panelSinVisor(p).isEmpty(); }));
            EXPECT_EQ(panelSinVisor(p), c.panel);
        }
        EXPECT_EQ(p->carpetaIdActual(), u"obra"_s);
        ventana.reset();
    }
}

// Ir a una ruta escrita o de un enlace: dentro de la misma raíz, la carpeta cambia aquí (con su ruta) y se
// abre el archivo pedido si está; lo que estaba abierto se cierra; fuera de ella, se pasa a quien abre otras
// raíces y aquí no cambia nada.
TEST_F(Carpeta, IrARutaDentroYFueraDeLaRaiz)
{
    archivo("obra", "LEEME");
    const std::string notas = archivo("planos", "NOTAS.xyz");
    const std::string leeme = columna("SELECT id FROM public.archivos WHERE nombre = 'LEEME'");
    std::vector<DestinoRuta> fuera;
    CarpetaScreen::AlAbrirDestino alAbrir = [&fuera](DestinoRuta d) -> QCoro::Task<> {
        fuera.push_back(std::move(d));
        co_return;
    };
    CarpetaScreen* p = montar(u"obra"_s, true, QSize(1000, 700), std::nullopt, alAbrir);
    const auto destino = [](const char* carpeta, const char* raiz, std::optional<std::string> archivo) {
        DestinoRuta d;
        d.carpetaId = QString::fromLatin1(carpeta);
        d.raizId = QString::fromLatin1(raiz);
        if (archivo)
            d.archivoId = QString::fromStdString(*archivo);
        return d;
    };
    struct Caso
    {
        const char* nombre;
        DestinoRuta destino;
        QString carpeta;
        QString panel;
        std::size_t fuera;
    };
    const std::vector<Caso> casos{
        {"otra carpeta de la raíz con su archivo", destino("planos", "obra", notas), u"planos"_s,
         u"No hay visor para \"NOTAS.xyz\""_s, 0},
        {"la misma carpeta, sin archivo: se cierra el visor", destino("planos", "obra", std::nullopt),
         u"planos"_s, QString(), 0},
        {"de vuelta a la raíz con un archivo que no es de ella", destino("obra", "obra", notas), u"obra"_s,
         QString(), 0},
        {"la raíz con su archivo", destino("obra", "obra", leeme), u"obra"_s,
         u"No hay visor para \"LEEME\""_s, 0},
        {"otra raíz: la abre quien abre raíces", destino("lectura", "lectura", std::nullopt), u"obra"_s,
         u"No hay visor para \"LEEME\""_s, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        esperar(p->irARuta(c.destino));
        EXPECT_TRUE(esperarQue([&] {
            return !p->cargando() && !p->abriendo() && !p->ruta().isEmpty() &&
                   p->ruta().last().id == c.carpeta;
        })) << (p->ruta().isEmpty() ? std::string() : p->ruta().last().id.toStdString());
        EXPECT_EQ(p->carpetaIdActual(), c.carpeta);
        ASSERT_FALSE(p->ruta().isEmpty());
        EXPECT_EQ(p->ruta().first().id, u"obra"_s);
        EXPECT_EQ(panelSinVisor(p), c.panel);
        EXPECT_EQ(fuera.size(), c.fuera);
    }
    ASSERT_EQ(fuera.size(), 1U);
    EXPECT_EQ(fuera[0].carpetaId, u"lectura"_s);
    EXPECT_EQ(fuera[0].raizId, u"lectura"_s);
}

// --- Menús y diálogos de las operaciones ---------------------------------------------------

class MenusCarpeta : public Carpeta
{
protected:
    // Los clientes programan en el reloj simulado: se van antes que él.
    void TearDown() override
    {
        Carpeta::TearDown();
        almacen.reset();
        admin.reset();
        tecnico.reset();
    }
    PiezasArchivos::MenuCarpeta* menuAbierto() const
    {
        for (auto* m : ventana->findChildren<PiezasArchivos::MenuCarpeta*>())
            if (m->isVisible())
                return m;
        return nullptr;
    }
    static QStringList textos(const std::vector<PiezasArchivos::EntradaMenu>& entradas)
    {
        QStringList r;
        for (const auto& e : entradas)
            r << e.texto;
        return r;
    }
    bool hasta(const std::function<bool()>& cumple) { return reloj.esperarAcompasado(cumple); }
    // Elige en el menú abierto la entrada de ese texto, con un clic en ella.
    void elegir(const QString& texto)
    {
        PiezasArchivos::MenuCarpeta* menu = menuAbierto();
        ASSERT_TRUE(menu);
        const auto& entradas = menu->entradas();
        for (int i = 0; i < static_cast<int>(entradas.size()); ++i)
            if (entradas[i].texto == texto) {
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->rectEntrada(i).center());
                ASSERT_TRUE(hasta([&] { return menuAbierto() == nullptr; }));
                return;
            }
        FAIL() << "el menú no tiene " << texto.toStdString();
    }
    // Mantiene pulsado el centro de `w` lo que abre su menú.
    void mantener(QWidget* w)
    {
        QTest::mousePress(w, Qt::LeftButton, {}, w->rect().center());
        reloj.avanzar(std::chrono::milliseconds(CarpetaScreen::pulsacionLargaMs));
        QTest::mouseRelease(w, Qt::LeftButton, {}, w->rect().center());
    }
    template <typename W = QWidget> W* llamado(const QString& nombre) const
    {
        for (W* w : ventana->findChildren<W*>(nombre))
            if (w->isVisible())
                return w;
        return nullptr;
    }
    QString textoConfirmar() const
    {
        auto* l = llamado<QLabel>(u"textoConfirmar"_s);
        return l ? l->text() : QString();
    }

    RelojFalso reloj;
};

// Mantener pulsada una fila de archivo abre, donde empezó la pulsación, el mismo menú que su clic derecho
// (con derecho a editar y sin él), y soltar después no abre el archivo; una pulsación más corta lo abre sin
// menú. Una tarjeta de subcarpeta mantenida abre su menú en la esquina del navegador; moverse antes de
// tiempo no lo abre.
TEST_F(MenusCarpeta, MantenerPulsadoAbreElMismoMenuQueElClicDerecho)
{
    archivo("obra", "LEEME");
    for (const bool editar : {true, false}) {
        SCOPED_TRACE(editar ? "edita" : "solo ve");
        CarpetaScreen* p = montar(u"obra"_s, editar);
        ASSERT_EQ(p->filasArchivo().size(), 1);
        QWidget* fila = p->filasArchivo()[0];
        const QPoint centro = fila->rect().center();
        const QStringList esperadas = textos(CarpetaScreen::entradasMenuArchivo(editar));

        QTest::mousePress(fila, Qt::LeftButton, {}, centro);
        reloj.avanzar(std::chrono::milliseconds(CarpetaScreen::pulsacionLargaMs - 1));
        EXPECT_FALSE(menuAbierto()) << "se abre antes de tiempo";
        reloj.avanzar(std::chrono::milliseconds(1));
        PiezasArchivos::MenuCarpeta* menu = menuAbierto();
        ASSERT_TRUE(menu);
        EXPECT_EQ(textos(menu->entradas()), esperadas);
        EXPECT_EQ(menu->tarjeta().topLeft(), fila->mapTo(ventana.get(), centro));
        QTest::mouseRelease(fila, Qt::LeftButton, {}, centro);
        QCoreApplication::processEvents();
        EXPECT_TRUE(p->tipoVisor().isEmpty()) << "soltar tras el menú abrió el archivo";
        QTest::keyClick(menu, Qt::Key_Escape);
        ASSERT_TRUE(hasta([&] { return menuAbierto() == nullptr; }));

        // El clic derecho: el mismo menú en su punto.
        const QPoint otro = centro + QPoint(-40, 0);
        QContextMenuEvent derecho(QContextMenuEvent::Mouse, otro, fila->mapToGlobal(otro));
        QApplication::sendEvent(fila, &derecho);
        menu = menuAbierto();
        ASSERT_TRUE(menu);
        EXPECT_EQ(textos(menu->entradas()), esperadas);
        EXPECT_EQ(menu->tarjeta().topLeft(), fila->mapTo(ventana.get(), otro));
        QTest::keyClick(menu, Qt::Key_Escape);
        ASSERT_TRUE(hasta([&] { return menuAbierto() == nullptr; }));

        // Corta: abre el archivo, sin menú.
        QTest::mousePress(fila, Qt::LeftButton, {}, centro);
        reloj.avanzar(std::chrono::milliseconds(200));
        QTest::mouseRelease(fila, Qt::LeftButton, {}, centro);
        ASSERT_TRUE(hasta([&] { return p->tipoVisor() == u"leeme"_s; }));
        reloj.avanzar(std::chrono::milliseconds(CarpetaScreen::pulsacionLargaMs));
        EXPECT_FALSE(menuAbierto());
        p->cerrarVisor();

        // La tarjeta de una subcarpeta: su menú, arriba a la izquierda del navegador.
        ASSERT_FALSE(p->tarjetasSubcarpeta().isEmpty());
        QWidget* tarjeta = p->tarjetasSubcarpeta()[0];
        if (!editar) {
            // Sin editar no se arrastra: moverse con el botón pulsado solo anula la pulsación larga (y soltar
            // fuera de la tarjeta no la abre).
            QTest::mousePress(tarjeta, Qt::LeftButton, {}, tarjeta->rect().center());
            QTest::mouseMove(tarjeta, tarjeta->rect().center() + QPoint(30, 0));
            reloj.avanzar(std::chrono::milliseconds(2 * CarpetaScreen::pulsacionLargaMs));
            EXPECT_FALSE(menuAbierto()) << "moverse no anula la pulsación larga";
            QTest::mouseRelease(tarjeta, Qt::LeftButton, {}, QPoint(tarjeta->rect().center().x() + 30, -10));
            QCoreApplication::processEvents();
            EXPECT_EQ(p->carpetaIdActual(), u"obra"_s);
        }
        mantener(tarjeta);
        menu = menuAbierto();
        ASSERT_TRUE(menu);
        EXPECT_EQ(textos(menu->entradas()), textos(CarpetaScreen::entradasMenuSubcarpeta(editar)));
        EXPECT_EQ(menu->tarjeta().topLeft(), p->mapTo(ventana.get(), QPoint(0, 0)));
        EXPECT_EQ(p->carpetaIdActual(), u"obra"_s) << "soltar tras el menú abrió la subcarpeta";
        QTest::keyClick(menu, Qt::Key_Escape);
        ASSERT_TRUE(hasta([&] { return menuAbierto() == nullptr; }));
        ventana.reset();
    }
}

// Desde el menú de una fila mantenida: "Renombrar" con otra extensión pregunta antes (y "Cancelar" no cambia
// nada, "Eliminar" sí renombra); "Eliminar" pregunta si mover a la papelera (y solo con "Eliminar" lo mueve).
TEST_F(MenusCarpeta, DialogosDeRenombrarYDeEliminarDesdeElMenu)
{
    const std::string id = archivo("obra", "informe.txt");
    CarpetaScreen* p = montar(u"obra"_s, true);
    const auto nombreGuardado = [&] {
        return columna("SELECT nombre || '|' || activo::text FROM public.archivos WHERE id = $1", {id});
    };
    const auto fila = [&] { return p->filasArchivo().isEmpty() ? nullptr : p->filasArchivo()[0]; };

    for (const bool seguir : {false, true}) {
        SCOPED_TRACE(seguir ? "sigue" : "cancela");
        ASSERT_TRUE(hasta([&] { return fila() != nullptr && !p->cargando(); }));
        mantener(fila());
        ASSERT_NO_FATAL_FAILURE(elegir(u"Renombrar"_s));
        QLineEdit* campo = nullptr;
        ASSERT_TRUE(hasta([&] {
            campo = llamado<QLineEdit>(u"campoRenombrar"_s);
            return campo && campo->hasSelectedText();
        }));
        EXPECT_EQ(campo->text(), u"informe.txt"_s);
        EXPECT_EQ(campo->selectedText(), u"informe.txt"_s)
            << "el nombre entero, elegido para escribir encima";
        QTest::keyClicks(campo, u"informe.md"_s);
        QTest::mouseClick(llamado(u"guardarRenombrar"_s), Qt::LeftButton);
        ASSERT_TRUE(hasta([&] { return !textoConfirmar().isEmpty(); })) << "no se pregunta por la extensión";
        EXPECT_EQ(textoConfirmar(), u"La extensión del archivo ha sido modificada. ¿Deseas continuar?"_s);
        QTest::mouseClick(llamado(seguir ? u"confirmarEliminar"_s : u"cancelarEliminar"_s), Qt::LeftButton);
        if (seguir)
            ASSERT_TRUE(hasta([&] { return nombreGuardado() == "informe.md|true"; })) << nombreGuardado();
        else
            ASSERT_TRUE(hasta([&] { return textoConfirmar().isEmpty(); }));
        ASSERT_TRUE(hasta([&] { return llamado(u"campoRenombrar"_s) == nullptr; }));
        EXPECT_EQ(nombreGuardado(), seguir ? "informe.md|true" : "informe.txt|true");
    }

    for (const bool seguir : {false, true}) {
        SCOPED_TRACE(seguir ? "a la papelera" : "se queda");
        // La carpeta ya recargada, con el nombre nuevo.
        ASSERT_TRUE(hasta([&] {
            return fila() != nullptr && !p->cargando() && p->archivos().size() == 1 &&
                   AlmacenArchivos::texto(p->archivos()[0], "nombre") == u"informe.md"_s;
        }));
        QCoreApplication::processEvents();
        mantener(fila());
        ASSERT_NO_FATAL_FAILURE(elegir(u"Eliminar"_s));
        ASSERT_TRUE(hasta([&] { return !textoConfirmar().isEmpty(); }));
        EXPECT_EQ(textoConfirmar(), u"¿Mover el archivo \"informe.md\" a la papelera?"_s);
        QTest::mouseClick(llamado(seguir ? u"confirmarEliminar"_s : u"cancelarEliminar"_s), Qt::LeftButton);
        ASSERT_TRUE(hasta([&] { return textoConfirmar().isEmpty(); }));
        if (seguir)
            ASSERT_TRUE(hasta([&] { return p->filasArchivo().isEmpty(); }));
        EXPECT_EQ(nombreGuardado(), seguir ? "informe.md|false" : "informe.md|true");
    }
}

// Lo que sale del diálogo de renombrar, tal como se escribe: "Cancelar", un nombre en blanco o el mismo con
// espacios alrededor no cambian nada ni preguntan; la extensión se compara distinguiendo mayúsculas (y con
// "Eliminar" en la pregunta se renombra); Intro guarda como "Guardar".
TEST_F(MenusCarpeta, RenombrarSegunLoEscrito)
{
    const std::string id = archivo("obra", "informe.txt");
    CarpetaScreen* p = montar(u"obra"_s, true);
    const auto nombreGuardado = [&] {
        return columna("SELECT nombre FROM public.archivos WHERE id = $1", {id});
    };
    enum class Fin
    {
        cancelar,
        guardar,
        intro
    };
    struct Caso
    {
        const char* nombre;
        QString escrito;
        Fin fin;
        bool pregunta;
        std::string queda;
    };
    const std::vector<Caso> casos{
        {"cancelado", u"otro.txt"_s, Fin::cancelar, false, "informe.txt"},
        {"en blanco", u"   "_s, Fin::guardar, false, "informe.txt"},
        {"el mismo con espacios", u" informe.txt "_s, Fin::guardar, false, "informe.txt"},
        {"la extensión en mayúsculas", u"informe.TXT"_s, Fin::guardar, true, "informe.TXT"},
        {"con Intro y la misma extensión", u"nuevo.TXT"_s, Fin::intro, false, "nuevo.TXT"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const std::string antes = nombreGuardado();
        ASSERT_TRUE(hasta([&] {
            return !p->cargando() && p->archivos().size() == 1 &&
                   AlmacenArchivos::texto(p->archivos()[0], "nombre").toStdString() == antes;
        }));
        mantener(p->filasArchivo()[0]);
        ASSERT_NO_FATAL_FAILURE(elegir(u"Renombrar"_s));
        QLineEdit* campo = nullptr;
        ASSERT_TRUE(hasta([&] {
            campo = llamado<QLineEdit>(u"campoRenombrar"_s);
            return campo && campo->hasSelectedText();
        }));
        QTest::keyClicks(campo, c.escrito);
        if (c.fin == Fin::intro)
            QTest::keyClick(campo, Qt::Key_Return);
        else
            QTest::mouseClick(
                llamado(c.fin == Fin::cancelar ? u"cancelarRenombrar"_s : u"guardarRenombrar"_s),
                Qt::LeftButton);
        if (c.pregunta) {
            ASSERT_TRUE(hasta([&] { return !textoConfirmar().isEmpty(); }));
            QTest::mouseClick(llamado(u"confirmarEliminar"_s), Qt::LeftButton);
        }
        ASSERT_TRUE(hasta([&] { return llamado(u"campoRenombrar"_s) == nullptr; }));
        ASSERT_TRUE(hasta([&] { return nombreGuardado() == c.queda && !p->cargando(); }))
            << nombreGuardado() << " " << mensajesCortos(ventana.get()).join(u" | "_s).toStdString();
        reloj.avanzar(std::chrono::milliseconds(400));
        EXPECT_TRUE(textoConfirmar().isEmpty()) << "pregunta de más: " << textoConfirmar().toStdString();
        EXPECT_EQ(nombreGuardado(), c.queda);
    }
}

// "Copiar ruta" de los dos menús deja en el portapapeles la ruta desde la raíz con barras invertidas y lo
// dice; "Eliminar" de una subcarpeta pregunta por ella y por su contenido: "Cancelar" la deja como estaba,
// "Eliminar" la borra y su archivo pasa a la papelera con la ruta de donde estaba.
TEST_F(MenusCarpeta, CopiarRutaYEliminarUnaSubcarpetaDesdeSusMenus)
{
    archivo("obra", "LEEME");
    const std::string plano = archivo("planos", "plano.pdf");
    CarpetaScreen* p = montar(u"obra"_s, true);
    const auto tarjetaPlanos = [&]() -> QWidget* {
        const auto tarjetas = p->tarjetasSubcarpeta();
        for (int i = 0; i < p->subcarpetas().size() && i < tarjetas.size(); ++i)
            if (AlmacenArchivos::texto(p->subcarpetas()[i], "id") == u"planos")
                return tarjetas[i];
        return nullptr;
    };
    ASSERT_EQ(p->filasArchivo().size(), 1);
    ASSERT_TRUE(tarjetaPlanos());

    struct Copia
    {
        const char* nombre;
        std::function<QWidget*()> pieza;
        QString ruta;
    };
    for (const Copia& c : {Copia{"un archivo", [&] { return p->filasArchivo()[0]; }, u"Obra\\LEEME"_s},
                           Copia{"una subcarpeta", tarjetaPlanos, u"Obra\\Planos"_s}}) {
        SCOPED_TRACE(c.nombre);
        QGuiApplication::clipboard()->clear();
        mantener(c.pieza());
        ASSERT_NO_FATAL_FAILURE(elegir(u"Copiar ruta"_s));
        EXPECT_TRUE(hasta([&] {
            return mensajesCortos(ventana.get()).contains(u"Ruta copiada: "_s + c.ruta);
        })) << mensajesCortos(ventana.get()).join(u" | "_s).toStdString();
        EXPECT_EQ(QGuiApplication::clipboard()->text(), c.ruta);
    }

    const auto estado = [&] {
        return columna("SELECT count(*) FROM public.carpetas WHERE id = 'planos'") + "|" +
               columna("SELECT activo::text || '|' || coalesce(ruta_eliminada, '') FROM public.archivos "
                       "WHERE id = $1",
                       {plano});
    };
    for (const bool seguir : {false, true}) {
        SCOPED_TRACE(seguir ? "la borra" : "la deja");
        ASSERT_TRUE(hasta([&] { return tarjetaPlanos() != nullptr && !p->cargando(); }));
        mantener(tarjetaPlanos());
        ASSERT_NO_FATAL_FAILURE(elegir(u"Eliminar"_s));
        ASSERT_TRUE(hasta([&] { return !textoConfirmar().isEmpty(); }));
        EXPECT_EQ(
            textoConfirmar(),
            u"¿Eliminar la subcarpeta \"Planos\" y todo su contenido? Sus archivos pasarán a la papelera."_s);
        QTest::mouseClick(llamado(seguir ? u"confirmarEliminar"_s : u"cancelarEliminar"_s), Qt::LeftButton);
        ASSERT_TRUE(hasta([&] { return textoConfirmar().isEmpty(); }));
        if (seguir)
            ASSERT_TRUE(hasta([&] { return tarjetaPlanos() == nullptr && !p->cargando(); }));
        EXPECT_EQ(estado(), seguir ? "0|false|Obra / Planos" : "1|true|");
    }
    EXPECT_EQ(p->tarjetasSubcarpeta().size(), 1);
}

// --- Sin pantalla ----------------------------------------------------------------------------

TEST_F(Carpeta, CarpetaVaciaYDisposicionEstrecha)
{
    CarpetaScreen* p = montar(u"planos"_s, true, QSize(599, 600));
    EXPECT_TRUE(p->vistaVacia()->isVisible());
    EXPECT_TRUE(p->vistaVacia()->findChild<QLabel*>() != nullptr);
    QStringList textos;
    for (auto* l : p->vistaVacia()->findChildren<QLabel*>())
        textos << l->text();
    EXPECT_TRUE(textos.contains(u"Carpeta vacía"_s));
    EXPECT_TRUE(textos.contains(u"Sube archivos o crea subcarpetas para empezar"_s));
    EXPECT_EQ(p->botonSubir()->sizeHint(), QSize(36, 36));
    EXPECT_EQ(p->botonSubcarpeta()->sizeHint(), QSize(36, 36));
    ventana->resize(600, 600);
    ASSERT_TRUE(esperarQue([&] { return p->botonSubir()->sizeHint().width() > 36; }));
    EXPECT_EQ(p->botonSubir()->sizeHint().height(), 36);
    // Sin "editar", la tira no tiene botones y el área no acepta lo que se suelta.
    CarpetaScreen* lectura = montar(u"lectura"_s, false);
    EXPECT_FALSE(lectura->botonSubir()->isVisible());
    EXPECT_FALSE(lectura->botonSubcarpeta()->isVisible());
    EXPECT_FALSE(lectura->areaSoltar()->acceptDrops());
}

TEST(TituloCarga, PorEstado)
{
    struct Caso
    {
        bool subiendo;
        std::optional<double> progreso;
        std::optional<int> lote;
        std::optional<int> actual;
        QString titulo;
    };
    const std::vector<Caso> casos = {
        {false, 0.456, std::nullopt, std::nullopt, u"Abriendo archivo… 46%"_s},
        {false, std::nullopt, std::nullopt, std::nullopt, u"Abriendo archivo…"_s},
        {true, std::nullopt, std::nullopt, std::nullopt, u"Subiendo archivo…"_s},
        {true, 0.5, std::nullopt, std::nullopt, u"Subiendo archivo… 50%"_s},
        {true, std::nullopt, 1, 1, u"Subiendo archivo…"_s},
        {true, 0.25, 3, 2, u"Subiendo archivo 2 de 3…"_s},
        {true, std::nullopt, 2, 1, u"Subiendo archivo 1 de 2…"_s},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(CarpetaScreen::tituloOverlayCarga(c.subiendo, c.progreso, c.lote, c.actual), c.titulo);
}

TEST(EstiloArchivo, PorExtension)
{
    const std::vector<std::pair<QString, char16_t>> casos = {
        {u"Informe.PDF"_s, 0xe415}, {u"foto.webp"_s, 0xe3f4},  {u"video.MKV"_s, 0xe1c4},
        {u"pagina.htm"_s, 0xea19},  {u"carta.docx"_s, 0xe873}, {u"hoja.xls"_s, 0xe265},
        {u"copia.7z"_s, 0xeb2c},    {u"LEEME"_s, 0xe24d},      {u"raro."_s, 0xe24d}};
    for (const auto& [nombre, icono] : casos)
        EXPECT_EQ(CarpetaScreen::estiloArchivo(nombre).icono.codigo(), icono) << nombre.toStdString();
    EXPECT_EQ(CarpetaScreen::tipoDe(u"video.MKV"_s), u"mkv"_s);
    EXPECT_EQ(CarpetaScreen::tipoDe(u"LEEME"_s), u"leeme"_s);
}

// El área de soltar: arrastrar dentro y fuera, lo que se suelta mientras se atiende otra tanda espera, y
// deshabilitada no hace nada.
class AreaSoltar : public ::testing::Test
{
protected:
    void SetUp() override
    {
        area = std::make_unique<DropUploadArea>(
            new QWidget, [this](QStringList rutas) -> QCoro::Task<> { return atender(std::move(rutas)); },
            true);
        area->resize(400, 300);
        area->show();
    }
    QCoro::Task<> atender(QStringList rutas)
    {
        tandas.append(rutas);
        ++enCurso;
        maximo = std::max(maximo, enCurso);
        co_await QCoro::sleepFor(std::chrono::milliseconds(60));
        --enCurso;
    }
    static QMimeData* datos(const QStringList& rutas)
    {
        auto* m = new QMimeData;
        QList<QUrl> urls;
        for (const QString& r : rutas)
            urls << QUrl::fromLocalFile(r);
        m->setUrls(urls);
        return m;
    }
    void entrar(QMimeData* m)
    {
        QDragEnterEvent e(QPoint(50, 50), Qt::CopyAction, m, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(area.get(), &e);
        aceptado = e.isAccepted();
    }
    void soltar(QMimeData* m)
    {
        QDropEvent e(QPointF(50, 50), Qt::CopyAction, m, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(area.get(), &e);
    }

    std::unique_ptr<DropUploadArea> area;
    QList<QStringList> tandas;
    int enCurso = 0;
    int maximo = 0;
    bool aceptado = false;
};

TEST_F(AreaSoltar, EntraSaleYSeApagaTrasElFundido)
{
    std::unique_ptr<QMimeData> m(datos({u"/tmp/a.pdf"_s}));
    entrar(m.get());
    EXPECT_TRUE(aceptado);
    EXPECT_TRUE(area->arrastrando());
    EXPECT_TRUE(area->velo()->isVisible());
    ASSERT_TRUE(esperarQue([&] { return area->opacidad() > 0.99; }, 2000));
    QDragLeaveEvent salir;
    QCoreApplication::sendEvent(area.get(), &salir);
    EXPECT_TRUE(area->arrastrando());
    ASSERT_TRUE(esperarQue([&] { return !area->arrastrando(); }, 2000));
    EXPECT_FALSE(area->velo()->isVisible());
    EXPECT_TRUE(tandas.isEmpty());
}

TEST_F(AreaSoltar, UnaSegundaTandaEsperaALaPrimera)
{
    std::unique_ptr<QMimeData> uno(datos({u"/tmp/1.pdf"_s, u"/tmp/2.pdf"_s, u"/tmp/3.pdf"_s}));
    std::unique_ptr<QMimeData> dos(datos({u"/tmp/4.pdf"_s}));
    entrar(uno.get());
    soltar(uno.get());
    // Otro arrastre mientras se atiende el primero.
    entrar(dos.get());
    EXPECT_TRUE(aceptado);
    soltar(dos.get());
    EXPECT_EQ(area->enEspera(), 1);
    ASSERT_TRUE(esperarQue([&] { return tandas.size() == 2 && enCurso == 0; }, 3000));
    EXPECT_EQ(maximo, 1);
    EXPECT_EQ(tandas[0], (QStringList{u"/tmp/1.pdf"_s, u"/tmp/2.pdf"_s, u"/tmp/3.pdf"_s}));
    EXPECT_EQ(tandas[1], (QStringList{u"/tmp/4.pdf"_s}));
    ASSERT_TRUE(esperarQue([&] { return !area->arrastrando(); }, 2000));
}

TEST_F(AreaSoltar, DeshabilitadaNoHaceNada)
{
    area->setHabilitada(false);
    std::unique_ptr<QMimeData> m(datos({u"/tmp/a.pdf"_s}));
    entrar(m.get());
    EXPECT_FALSE(aceptado);
    EXPECT_FALSE(area->arrastrando());
    soltar(m.get());
    QTest::qWait(100);
    EXPECT_TRUE(tandas.isEmpty());
}

// Una tanda soltada sobre el navegador: una carpeta se nombra y no se sube, el archivo que no se lee se
// nombra por su ruta y los demás se guardan; al final, el mensaje de la tanda.
TEST_F(Carpeta, TandaConUnaCarpetaYUnArchivoQueNoSeLee)
{
    CarpetaScreen* p = montar(u"obra"_s, true);
    QTemporaryDir dir;
    const QString uno = dir.filePath(u"uno.pdf"_s);
    const QString roto = dir.filePath(u"no-existe.pdf"_s);
    const QString tres = dir.filePath(u"tres.txt"_s);
    const QString subdir = dir.filePath(u"Fotos de obra"_s);
    for (const QString& f : {uno, tres}) {
        QFile e(f);
        ASSERT_TRUE(e.open(QIODevice::WriteOnly));
        e.write("contenido");
    }
    ASSERT_TRUE(QDir().mkpath(subdir));
    QStringList titulos;
    QObject::connect(p, &CarpetaScreen::progresoCambiado, p, [&] {
        if (p->subiendo())
            titulos << p->tituloOverlayCarga();
    });
    esperar(p->subirArchivosDesdeDrag({uno, subdir, roto, tres}, u"obra"_s));
    EXPECT_EQ(vivos("obra"), (std::vector<std::string>{"uno.pdf|uno.pdf", "tres.txt|tres.txt"}));
    const QStringList mensajes = mensajesCortos(ventana.get());
    EXPECT_TRUE(mensajes.contains(u"No se suben carpetas: Fotos de obra"_s))
        << mensajes.join(u" / "_s).toStdString();
    bool nombrado = false;
    for (const QString& m : mensajes)
        nombrado |= m.startsWith(u"Error subiendo "_s + roto + u": "_s);
    EXPECT_TRUE(nombrado) << mensajes.join(u" / "_s).toStdString();
    EXPECT_TRUE(mensajes.contains(u"Archivos subidos correctamente"_s));
    EXPECT_TRUE(titulos.contains(u"Subiendo archivo 2 de 3…"_s)) << titulos.join(u" / "_s).toStdString();
    EXPECT_FALSE(p->subiendo());
    EXPECT_EQ(p->filasArchivo().size(), 2);
}

// Subir por el diálogo: el archivo elegido, su fila en la lista y el mensaje; cancelar no dice nada.
TEST_F(Carpeta, SubirPorElDialogo)
{
    CarpetaScreen* p = montar(u"obra"_s, true);
    QTemporaryDir dir;
    const QString ruta = dir.filePath(u"Acta.pdf"_s);
    {
        QFile e(ruta);
        ASSERT_TRUE(e.open(QIODevice::WriteOnly));
        e.write("%PDF-1.4 acta");
    }
    CarpetaScreen::fijarSelectorArchivo([](QWidget*) { return QString(); });
    esperar(p->subirArchivo());
    EXPECT_TRUE(mensajesCortos(ventana.get()).isEmpty());
    CarpetaScreen::fijarSelectorArchivo([ruta](QWidget*) { return ruta; });
    esperar(p->subirArchivo());
    EXPECT_EQ(vivos("obra"), (std::vector<std::string>{"Acta.pdf|Acta.pdf"}));
    EXPECT_EQ(bytesDe("obra/Acta.pdf"), "%PDF-1.4 acta");
    EXPECT_TRUE(mensajesCortos(ventana.get()).contains(u"Archivo subido correctamente"_s));
    EXPECT_EQ(p->filasArchivo().size(), 1);
}

} // namespace CarpetaScreenPrueba
