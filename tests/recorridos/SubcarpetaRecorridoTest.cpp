// El formulario de una subcarpeta y su selector de iconos en manos de una persona, en una ventana propia (el
// camino desde el navegador de carpetas llega con él): el administrador de la demostración crea una
// subcarpeta de "Contratos 2025". Teclea el nombre, abre el selector, busca un icono sin tilde y con ella,
// marca un favorito manteniéndolo pulsado (sube al grupo de favoritos con su borde), elige el icono, los
// colores del icono y del fondo, y crea. Bajo el Xvfb de las pruebas, con las animaciones puestas, el ratón y
// el teclado de verdad y la comprobación de que lo que enseña la ventana es lo que pinta de nuevo el mismo
// estado. Otra ventana estrecha recorre las disposiciones compactas.

#include "Recorrido.h"
#include "VentanaRecorrido.h"

#include "BaseDatosPrueba.h"
#include "Esperar.h"
#include "ServidorBackendPrueba.h"

#include "Main/Navegacion/Pestanas/Archivos/AlmacenArchivos.h"
#include "Main/Navegacion/Pestanas/Archivos/Subcarpetas/CrearEditarSubcarpetas/FormularioSubcarpeta.h"
#include "Main/Navegacion/Pestanas/Archivos/Subcarpetas/CrearEditarSubcarpetas/SelectorIconosSubcarpeta.h"
#include "Main/Navegacion/Pestanas/Archivos/Subcarpetas/CrearEditarSubcarpetas/TokensSubcarpetas.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/Iconos/IconosMaterialNombrados.h"
#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <memory>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace SubcarpetaRecorridoTest {

class SubcarpetaRecorrido : public VentanaRecorrido
{
protected:
    static void SetUpTestSuite() { Recorrido::cargarDemostracion(ServidorBackendPrueba::instancia()); }

    void SetUp() override
    {
        auto& servidor = ServidorBackendPrueba::instancia();
        BaseDatosPrueba::instancia().ejecutar("DELETE FROM public.carpetas WHERE parent_id = "
                                              "'demo-contratos'; TRUNCATE public.iconos_favoritos");
        _cliente = std::make_unique<ClienteBackend>(servidor.url(), servidor.claveAnon(),
                                                    ClienteBackend::Opciones{});
        const auto admin = Recorrido::administrador();
        ASSERT_TRUE(esperar(_cliente->auth()->iniciarSesionConContrasena(admin.correo, admin.clave)).ok());
        _almacen = std::make_unique<AlmacenArchivos>(_cliente.get());
    }

    void TearDown() override
    {
        VentanaRecorrido::TearDown();
        _almacen.reset();
        _cliente.reset();
    }

    // Una página con el botón que abre el formulario de una subcarpeta de "Contratos 2025".
    QWidget* pagina()
    {
        auto* pagina = new QWidget;
        auto* capa = new QVBoxLayout(pagina);
        capa->setContentsMargins(32, 28, 32, 28);
        _boton = new QPushButton(u"Nueva subcarpeta"_s, pagina);
        capa->addWidget(_boton, 0, Qt::AlignLeft | Qt::AlignTop);
        capa->addStretch(1);
        QObject::connect(_boton, &QPushButton::clicked, pagina, [this, pagina] {
            QCoro::connect(crearSubcarpeta(u"demo-contratos"_s, pagina, _almacen.get()), pagina,
                           [this](bool r) { _resultado = r; });
        });
        return pagina;
    }

    // Texto tecleado a la ventana, también las letras con tilde.
    void escribir(const QString& texto)
    {
        for (QChar c : texto) {
            if (c.unicode() < 0x80)
                QTest::keyClick(ventana()->windowHandle(), c.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, ventana()->windowHandle(), Qt::Key(c.toUpper().unicode()),
                                    QString(c), Qt::NoModifier);
            avanzar(32ms);
        }
    }

    // La captura a mano, en la carpeta que diga VELMORA_CAPTURAS_SUBCARPETA (si la hay).
    void guardar(const QString& nombre)
    {
        const QString carpeta = qEnvironmentVariable("VELMORA_CAPTURAS_SUBCARPETA");
        if (!carpeta.isEmpty())
            ventana()->grab().save(QDir(carpeta).filePath(nombre + u".png"_s));
    }

    template <typename T> T* abierto()
    {
        T* w = nullptr;
        EXPECT_TRUE(hasta([&] {
            for (T* c : ventana()->findChildren<T*>())
                if (c->isVisible())
                    w = c;
            return w != nullptr;
        }));
        avanzar(400ms);
        return w;
    }

    static int codigoDe(const char* nombre,
                        IconoMaterial::Variante variante = IconoMaterial::Variante::redondeada)
    {
        for (const auto& e : IconosMaterialNombrados::iconos())
            if (e.nombre == nombre && e.icono.variante() == variante)
                return e.codigo();
        ADD_FAILURE() << nombre;
        return 0;
    }

    std::unique_ptr<ClienteBackend> _cliente;
    std::unique_ptr<AlmacenArchivos> _almacen;
    QPointer<QPushButton> _boton;
    std::optional<bool> _resultado;
};

TEST_F(SubcarpetaRecorrido, NombreBusquedaFavoritoColoresYCrear)
{
    ASSERT_NO_FATAL_FAILURE(
        abrirVentana([this] { return pagina(); }, u"Nueva subcarpeta"_s, QSize(1000, 760)));
    clic(_boton);
    auto* formulario = abierto<FormularioSubcarpeta>();
    ASSERT_TRUE(formulario);
    ASSERT_TRUE(hasta([&] { return formulario->campoNombre()->hasFocus(); }));
    escribir(u"Planos obra"_s);
    EXPECT_EQ(formulario->campoNombre()->text(), u"Planos obra"_s);
    guardar(u"formulario_ancho"_s);
    comprobarFotograma(u"formulario"_s);

    // El selector: buscar sin tilde y con ella da lo mismo.
    clic(formulario->selectorIcono());
    auto* selector = abierto<SelectorIconosSubcarpeta>();
    ASSERT_TRUE(selector);
    ASSERT_TRUE(hasta([&] { return selector->campoBusqueda()->hasFocus(); }));
    escribir(u"camara"_s);
    const int sinTilde = selector->rejilla()->cuantos();
    EXPECT_EQ(sinTilde, IconosMaterialNombrados::buscar(u"cámara"_s).size());
    EXPECT_GT(sinTilde, 0);
    clic(selector->botonBorrar());
    EXPECT_TRUE(selector->campoBusqueda()->text().isEmpty());
    EXPECT_EQ(selector->rejilla()->cuantos(), IconosMaterialNombrados::total);
    escribir(u"Cámara"_s);
    EXPECT_EQ(selector->rejilla()->cuantos(), sinTilde);
    avanzar(200ms);
    guardar(u"selector_busqueda"_s);
    comprobarFotograma(u"selector_busqueda"_s);

    // Las dos variantes del correo, una junto a otra.
    clic(selector->botonBorrar());
    escribir(u"correo"_s);
    auto* rejilla = selector->rejilla();
    ASSERT_GE(rejilla->cuantos(), 2);
    EXPECT_EQ(rejilla->icono(0).codigoGuardado(), codigoDe("email"));
    EXPECT_EQ(rejilla->icono(1).codigoGuardado(), codigoDe("email", IconoMaterial::Variante::contorno));
    avanzar(200ms);
    guardar(u"selector_variantes"_s);

    // Mantener pulsado el contorno del correo: favorito, delante y con su borde.
    const QPoint enRejilla = rejilla->celda(1).center();
    const QPoint punto = enVentana(rejilla, enRejilla);
    QTest::mouseMove(ventana()->windowHandle(), punto);
    avanzar(48ms);
    QTest::mousePress(ventana()->windowHandle(), Qt::LeftButton, Qt::NoModifier, punto);
    avanzar(std::chrono::milliseconds(RejillaIconosSubcarpeta::pulsacionLargaMs + 100));
    QTest::mouseRelease(ventana()->windowHandle(), Qt::LeftButton, Qt::NoModifier, punto);
    const int contorno = codigoDe("email", IconoMaterial::Variante::contorno);
    ASSERT_TRUE(hasta([&] { return selector->favoritos().contains(contorno); }));
    avanzar(100ms);
    EXPECT_TRUE(selector->isVisible()); // no se eligió
    EXPECT_EQ(rejilla->icono(0).codigoGuardado(), contorno);
    EXPECT_TRUE(rejilla->esFavorito(0));
    EXPECT_EQ(BaseDatosPrueba::instancia().consultar(
                  "SELECT count(*) FROM public.iconos_favoritos WHERE icono_codepoint = $1",
                  {std::to_string(contorno)})[0][0],
              "1");
    clic(selector->botonBorrar());
    EXPECT_EQ(rejilla->icono(0).codigoGuardado(), contorno);
    guardar(u"selector_favoritos"_s);
    comprobarFotograma(u"selector_favoritos"_s);

    // Un clic en el favorito lo elige.
    QPointer<SelectorIconosSubcarpeta> vivo(selector);
    clic(rejilla, rejilla->celda(0).center());
    ASSERT_TRUE(hasta([&] { return !vivo || !vivo->isVisible(); }));
    avanzar(400ms);
    EXPECT_EQ(formulario->valores().icono.codigoGuardado(), contorno);

    // Colores: azul sobre azul claro.
    clic(formulario->muestrasIcono(), formulario->muestrasIcono()->muestra(6).center());
    clic(formulario->muestrasFondo(), formulario->muestrasFondo()->muestra(4).center());
    EXPECT_EQ(formulario->muestrasIcono()->marcada(), 6);
    EXPECT_EQ(formulario->muestrasFondo()->marcada(), 4);
    avanzar(100ms);
    guardar(u"formulario_elegido"_s);
    comprobarFotograma(u"formulario_elegido"_s);

    clic(formulario->botonPrincipal());
    ASSERT_TRUE(hasta([&] { return _resultado.has_value(); }));
    EXPECT_TRUE(*_resultado);
    avanzar(400ms);
    EXPECT_EQ(dialogo(), nullptr);
    const auto filas =
        BaseDatosPrueba::instancia().consultar("SELECT nombre, icono_codepoint, color_icono, "
                                               "color_fondo_icono, ver_por_defecto FROM public.carpetas "
                                               "WHERE parent_id = 'demo-contratos'");
    ASSERT_EQ(filas.size(), 1u);
    EXPECT_EQ(filas[0][0], "Planos obra");
    EXPECT_EQ(filas[0][1], std::to_string(contorno));
    EXPECT_EQ(filas[0][2], std::to_string(TokensSubcarpetas::coloresIcono[6]));
    EXPECT_EQ(filas[0][3], std::to_string(TokensSubcarpetas::coloresFondo[4]));
    EXPECT_EQ(filas[0][4], "t");
}

TEST_F(SubcarpetaRecorrido, EnUnaVentanaEstrechaLasDisposicionesCompactas)
{
    ASSERT_NO_FATAL_FAILURE(
        abrirVentana([this] { return pagina(); }, u"Nueva subcarpeta"_s, QSize(440, 760)));
    clic(_boton);
    auto* formulario = abierto<FormularioSubcarpeta>();
    ASSERT_TRUE(formulario);
    EXPECT_TRUE(formulario->compacto());
    EXPECT_EQ(formulario->muestrasIcono()->diametro(), 26);
    escribir(u"Fotos"_s);
    guardar(u"formulario_estrecho"_s);
    comprobarFotograma(u"formulario_estrecho"_s);
    clic(formulario->selectorIcono());
    auto* selector = abierto<SelectorIconosSubcarpeta>();
    ASSERT_TRUE(selector);
    EXPECT_EQ(selector->rejilla()->columnas(), 4);
    // Compacto: el foco no va solo a la búsqueda; se pulsa para escribir.
    EXPECT_FALSE(selector->campoBusqueda()->hasFocus());
    clic(selector->campoBusqueda());
    escribir(u"foto"_s);
    EXPECT_EQ(selector->rejilla()->cuantos(), IconosMaterialNombrados::buscar(u"foto"_s).size());
    avanzar(200ms);
    guardar(u"selector_estrecho"_s);
    comprobarFotograma(u"selector_estrecho"_s);
    QPointer<SelectorIconosSubcarpeta> vivo(selector);
    clic(selector->botonCerrar());
    ASSERT_TRUE(hasta([&] { return !vivo || !vivo->isVisible(); }));
    avanzar(400ms);
    clic(formulario->botonCancelar());
    ASSERT_TRUE(hasta([&] { return _resultado.has_value(); }));
    EXPECT_FALSE(*_resultado);
    EXPECT_EQ(BaseDatosPrueba::instancia().consultar(
                  "SELECT count(*) FROM public.carpetas WHERE parent_id = 'demo-contratos'")[0][0],
              "0");
}

} // namespace SubcarpetaRecorridoTest
