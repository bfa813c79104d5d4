// Las pestañas "Campos" y "Formulario" del constructor, sin pantalla y contra el servidor local: cuentas de
// secciones y campos, añadir cada tipo desde su menú, arrastrar solo por el asa, lo escrito que sigue a su
// campo, un repintado pendiente de una tarjeta borrada, las opciones, quién rellena, las muestras de un color
// guardado que no está en la paleta, los anchos, el resumen, la sección del estilo que se descarta y se
// rehace, lo que se anima (y en seguida con «Reducir movimiento»); y la estructura guardada leída por los dos
// lectores, el logo (ruta, tipo, tamaño, lo que no es imagen, el anterior borrado al guardar).

#include "ApoyoBackend.h"
#include "RelojFalso.h"
#include "UtilWidgets.h"

#include "Kit/Marco/AtajosBus.h"
#include "Kit/Marco/SnackBarUtils.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/Editor/ConstructorFormulariosRepositorio.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/Editor/FormularioPublicado.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/Editor/ListaArrastrable.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/Editor/PaletasConstructor.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/Editor/PiezasConstructor.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/Editor/SistemaDeEnviosScreen.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/Editor/TabCampos.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/Editor/TabFormulario.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/EnvioFormulario.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/Recividos-Enviados/FormulariosPendientesRepositorio.h"
#include "Plataforma/Toolkit/Movimiento.h"
#include "Plataforma/Toolkit/Navegador.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBoxLayout>
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPdfDocument>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using json = nlohmann::ordered_json;
using ApoyoBackend::esperar;
using UtilWidgets::procesar;

namespace ConstructorCamposPrueba {

// «Reducir movimiento» puesto mientras vive (y quitado aunque la prueba acabe antes).
struct SinMovimiento
{
    SinMovimiento() { Movimiento::instancia().forzar(true); }
    ~SinMovimiento() { Movimiento::instancia().forzar(std::nullopt); }
    SinMovimiento(const SinMovimiento&) = delete;
    SinMovimiento& operator=(const SinMovimiento&) = delete;
};

std::string columna(const std::string& sql, const std::vector<std::string>& parametros = {})
{
    const auto f = BaseDatosPrueba::instancia().consultar(sql, parametros);
    return f.empty() ? std::string("<ninguna>") : f[0][0];
}

class Campos : public ::testing::Test
{
protected:
    void SetUp() override
    {
        BaseDatosPrueba::instancia().ejecutar(
            "TRUNCATE public.formularios_respuestas, public.formularios_builder CASCADE");
        BaseDatosPrueba::instancia().ejecutar(
            "DELETE FROM storage.objects WHERE bucket_id = 'formulario_adjuntos' AND name LIKE 'logos/%'");
        admin = ApoyoBackend::clienteConSesion("admin.campos@velmora.test", "Secreto-Campos1", "admin");
        AtajosBus::setPestanaActiva(u"Servicio Técnico"_s);
    }
    void TearDown() override { ventana.reset(); }

    // Un formulario "f" con una sección "s" de tres campos de texto "e1", "e2", "e3".
    static void sembrar(const std::string& extra = {})
    {
        const std::string estructura =
            R"({"secciones": [{"id": "s", "titulo": "Datos", "elementos": [)"
            R"({"id": "e1", "tipo": "texto", "etiqueta": "Uno"}, {"id": "e2", "tipo": "texto", "etiqueta": "Dos"},)"
            R"( {"id": "e3", "tipo": "texto", "etiqueta": "Tres"}]})" +
            extra + "]}";
        BaseDatosPrueba::instancia().consultar(
            "INSERT INTO public.formularios_builder (id, nombre, activo, orden, estructura) VALUES "
            "('f', 'Visita', true, 0, $1::jsonb) RETURNING id",
            {estructura});
    }

    SistemaDeEnviosScreen* montar(QSize tamano = QSize(1100, 900), int pestana = 1)
    {
        ventana = std::make_unique<Navegador>();
        ventana->resize(tamano);
        auto* pantalla = new SistemaDeEnviosScreen(new ConstructorFormulariosRepositorio(admin.get()));
        ventana->empujar(pantalla, Transicion::ninguna());
        ventana->show();
        EXPECT_TRUE(
            esperarQue([&] { return !pantalla->cargandoFormularios() && !pantalla->cargandoCorreos(); }));
        pantalla->barraPestanas()->setCurrentIndex(pestana);
        procesar();
        return pantalla;
    }

    QStringList mensajes() const
    {
        QStringList r;
        for (QWidget* w : ventana->findChildren<QWidget*>(QString::fromLatin1(SnackBarUtils::nombreTarjeta)))
            for (QLabel* l : w->findChildren<QLabel*>())
                if (l->text().size() > 2)
                    r << l->text();
        return r;
    }

    // Un arrastre desde `desde` (en `w`) hasta un punto de la ventana, a pasos.
    static void arrastrar(QWidget* w, QPoint desde, QPoint hastaGlobal)
    {
        const QPoint a = w->mapToGlobal(desde);
        QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, desde);
        for (int i = 1; i <= 8; ++i) {
            const QPoint g = a + (hastaGlobal - a) * i / 8;
            QMouseEvent mov(QEvent::MouseMove, w->mapFromGlobal(g), g, Qt::NoButton, Qt::LeftButton,
                            Qt::NoModifier);
            QApplication::sendEvent(w, &mov);
        }
        QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, w->mapFromGlobal(hastaGlobal));
        procesar();
    }

    static QStringList idsCampos(const SeccionFormulario& s)
    {
        QStringList r;
        for (const auto& e : s.elementos)
            r << e.id;
        return r;
    }

    std::unique_ptr<ClienteBackend> admin;
    std::unique_ptr<Navegador> ventana;
};

// La píldora de campos: sin "s" solo con uno; la de posición cuenta desde 1; una sección vacía enseña su
// caja.
TEST_F(Campos, CuentasDeSeccionesYCampos)
{
    EXPECT_EQ(textoCuentaCampos(0), u"0 campos"_s);
    EXPECT_EQ(textoCuentaCampos(1), u"1 campo"_s);
    EXPECT_EQ(textoCuentaCampos(3), u"3 campos"_s);
    sembrar();
    auto* p = montar();
    TarjetaSeccion* s = p->tabCampos()->tarjeta(u"s"_s);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->textoPosicion(), u"Sección 1"_s);
    EXPECT_EQ(s->textoCuenta(), u"3 campos"_s);
    EXPECT_FALSE(s->cajaVacia()->isVisibleTo(s));
    p->eliminarElemento(u"s"_s, u"e1"_s);
    p->eliminarElemento(u"s"_s, u"e2"_s);
    EXPECT_EQ(s->textoCuenta(), u"1 campo"_s);
    QTest::mouseClick(p->tabCampos()->botonAnadirSeccion(), Qt::LeftButton);
    ASSERT_EQ(p->_actual().secciones.size(), 2);
    TarjetaSeccion* nueva = p->tabCampos()->tarjeta(p->_actual().secciones[1].id);
    ASSERT_TRUE(nueva);
    EXPECT_EQ(nueva->textoPosicion(), u"Sección 2"_s);
    EXPECT_EQ(nueva->textoCuenta(), u"0 campos"_s);
    EXPECT_TRUE(nueva->cajaVacia()->isVisibleTo(nueva));
    EXPECT_TRUE(nueva->isVisible()) << "la tarjeta nueva se ve";
    // Un título de blancos se enseña tal cual; vacío, "Sin título".
    nueva->entradaTitulo()->setText(u"   "_s);
    EXPECT_EQ(nueva->textoTitulo(), u"   "_s);
    nueva->entradaTitulo()->clear();
    EXPECT_EQ(nueva->textoTitulo(), u"Sin título"_s);
    EXPECT_EQ(p->_actual().secciones[1].titulo, QString());
}

// Cada tipo desde el menú de "Añadir campo": al final, con su etiqueta inicial y su tarjeta.
TEST_F(Campos, AnadirCadaTipoDesdeElMenu)
{
    sembrar();
    auto* p = montar();
    TarjetaSeccion* s = p->tabCampos()->tarjeta(u"s"_s);
    for (const auto& fila : tiposElemento()) {
        QTest::mouseClick(s->botonAnadirCampo(), Qt::LeftButton);
        MenuAnadirCampo* menu = nullptr;
        ASSERT_TRUE(esperarQue([&] {
            menu = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* m = qobject_cast<MenuAnadirCampo*>(w); m && m->isVisible())
                    menu = m;
            return menu != nullptr;
        }));
        QTest::mouseClick(menu->entrada(fila.tipo), Qt::LeftButton);
        procesar();
        const auto& e = p->_actual().secciones.first().elementos.last();
        EXPECT_EQ(e.tipo, fila.tipo) << fila.nombreGuardado;
        EXPECT_EQ(e.etiqueta, etiquetaInicial(fila.tipo));
        TarjetaElemento* t = s->tarjeta(e.id);
        ASSERT_TRUE(t) << fila.nombreGuardado;
        EXPECT_EQ(t->textoCabecera(), etiquetaInicial(fila.tipo));
        EXPECT_EQ(t->vistaPrevia()->titulo(), etiquetaInicial(fila.tipo));
        EXPECT_EQ(t->chipRequerido()->isVisibleTo(t), fila.tipo != ElementoTipo::bloqueInformativo);
    }
    EXPECT_EQ(s->textoCuenta(), u"13 campos"_s);
    // Las vistas de los controles: la de la lista, su primera opción; la del interruptor, su texto.
    const auto& el = p->_actual().secciones.first().elementos;
    EXPECT_EQ(s->tarjeta(el[3 + 7].id)->vistaPrevia()->textoControl(), u"Opción 1"_s);
    EXPECT_EQ(s->tarjeta(el[3 + 4].id)->vistaPrevia()->textoControl(), u"Activar / Desactivar"_s);
    EXPECT_EQ(s->tarjeta(el[3 + 9].id)->vistaPrevia()->textoControl(), u"Área de firma"_s);
}

// Arrastrar el asa del primero bajo el último lo lleva al final (0 → 2); soltarlo en su sitio no hace nada; y
// arrastrar desde la cabecera fuera del asa tampoco.
TEST_F(Campos, SoloElAsaArrastra)
{
    sembrar();
    auto* p = montar();
    TarjetaSeccion* s = p->tabCampos()->tarjeta(u"s"_s);
    TarjetaElemento* uno = s->tarjeta(u"e1"_s);
    TarjetaElemento* tres = s->tarjeta(u"e3"_s);
    ASSERT_TRUE(uno && tres);
    // Desde la cabecera (el texto de la etiqueta), nada.
    QWidget* cabecera = uno->findChild<QWidget*>(u"cabeceraCampo"_s);
    arrastrar(cabecera, QPoint(cabecera->width() / 2, 20),
              tres->mapToGlobal(QPoint(40, tres->height() + 20)));
    EXPECT_EQ(idsCampos(p->_actual().secciones.first()), (QStringList{u"e1"_s, u"e2"_s, u"e3"_s}));
    // Cogido y soltado en su sitio: nada.
    const QPoint centro(uno->asa()->width() / 2, uno->asa()->height() / 2);
    arrastrar(uno->asa(), centro, uno->asa()->mapToGlobal(centro + QPoint(0, 4)));
    EXPECT_EQ(idsCampos(p->_actual().secciones.first()), (QStringList{u"e1"_s, u"e2"_s, u"e3"_s}));
    EXPECT_FALSE(s->listaCampos()->arrastrando());
    // Bajo el último: al final.
    arrastrar(uno->asa(), centro, tres->mapToGlobal(QPoint(40, tres->height() + 10)));
    EXPECT_EQ(idsCampos(p->_actual().secciones.first()), (QStringList{u"e2"_s, u"e3"_s, u"e1"_s}));
    EXPECT_EQ(s->tarjeta(u"e1"_s), uno) << "la misma tarjeta, con su estado";
    EXPECT_GT(uno->y(), tres->y());
    // Las secciones igual: la primera, por su asa, bajo la segunda.
    p->agregarSeccion();
    procesar();
    const QString otra = p->_actual().secciones.last().id;
    TarjetaSeccion* segunda = p->tabCampos()->tarjeta(otra);
    const QPoint centroSeccion(s->asa()->width() / 2, s->asa()->height() / 2);
    arrastrar(s->asa(), centroSeccion, segunda->mapToGlobal(QPoint(40, segunda->height() - 4)));
    ASSERT_EQ(p->_actual().secciones.size(), 2);
    EXPECT_EQ(p->_actual().secciones[0].id, otra);
    EXPECT_EQ(p->_actual().secciones[1].id, u"s"_s);
    EXPECT_EQ(p->tabCampos()->tarjeta(u"s"_s), s);
    EXPECT_EQ(s->textoPosicion(), u"Sección 2"_s);
}

// Lo escrito en una tarjeta sigue a su campo tras reordenar; el modelo cambia con cada tecla.
TEST_F(Campos, LoEscritoSigueASuCampo)
{
    sembrar();
    auto* p = montar();
    TarjetaSeccion* s = p->tabCampos()->tarjeta(u"s"_s);
    TarjetaElemento* dos = s->tarjeta(u"e2"_s);
    QLineEdit* etiqueta = dos->entradaEtiqueta();
    ASSERT_TRUE(etiqueta);
    EXPECT_EQ(etiqueta->objectName(), u"et-e2"_s);
    etiqueta->setFocus();
    QTest::keyClick(etiqueta, Qt::Key_End);
    QTest::keyClicks(etiqueta, u" bis"_s);
    EXPECT_EQ(p->_actual().secciones.first().elementos[1].etiqueta, u"Dos bis"_s);
    p->reordenarElementos(u"s"_s, 1, 0);
    EXPECT_EQ(idsCampos(p->_actual().secciones.first()), (QStringList{u"e2"_s, u"e1"_s, u"e3"_s}));
    EXPECT_EQ(s->tarjeta(u"e2"_s), dos);
    EXPECT_EQ(dos->entradaEtiqueta()->text(), u"Dos bis"_s);
    QTest::keyClicks(etiqueta, u"!"_s);
    EXPECT_EQ(p->_actual().secciones.first().elementos[0].etiqueta, u"Dos bis!"_s);
    EXPECT_EQ(p->_actual().secciones.first().elementos[1].etiqueta, u"Uno"_s);
    // Lo escrito en otra sección también sigue a la suya.
    p->agregarSeccion();
    p->reordenarSecciones(1, 0);
    EXPECT_EQ(p->tabCampos()->tarjeta(u"s"_s)->tarjeta(u"e2"_s)->entradaEtiqueta()->text(), u"Dos bis!"_s);
}

// Cada tecla pide su repintado 280 ms después; una tarjeta borrada con repintados pendientes no los recibe.
TEST_F(Campos, RepintadosDeLaTarjetaYSuBorrado)
{
    sembrar();
    RelojFalso reloj;
    auto* p = montar();
    TarjetaSeccion* s = p->tabCampos()->tarjeta(u"s"_s);
    QPointer<TarjetaElemento> uno = s->tarjeta(u"e1"_s);
    const int antes = uno->redibujos();
    uno->entradaEtiqueta()->setFocus();
    for (const QChar c : u"abcde"_s) {
        QTest::keyClick(uno->entradaEtiqueta(), c.toLatin1());
        reloj.avanzar(20ms);
    }
    EXPECT_EQ(uno->redibujos(), antes) << "ninguno antes de 280 ms";
    EXPECT_EQ(uno->textoCabecera(), u"Uno"_s);
    reloj.avanzar(180ms);
    EXPECT_EQ(uno->redibujos(), antes + 1);
    reloj.avanzar(80ms);
    EXPECT_EQ(uno->redibujos(), antes + 5);
    EXPECT_EQ(uno->textoCabecera(), u"Unoabcde"_s);
    EXPECT_EQ(uno->vistaPrevia()->titulo(), u"Unoabcde"_s);
    // Otra tecla y el campo borrado antes de su repintado.
    QTest::keyClick(uno->entradaEtiqueta(), Qt::Key_F);
    QTest::mouseClick(uno->botonEliminar(), Qt::LeftButton);
    procesar();
    EXPECT_TRUE(uno.isNull());
    EXPECT_EQ(s->textoCuenta(), u"2 campos"_s);
    reloj.avanzar(400ms);
    procesar();
    // La etiqueta de blancos cuenta como vacía.
    TarjetaElemento* dos = s->tarjeta(u"e2"_s);
    dos->entradaEtiqueta()->setText(u"   "_s);
    reloj.avanzar(300ms);
    EXPECT_EQ(dos->textoCabecera(), u"(sin etiqueta)"_s);
    EXPECT_EQ(dos->vistaPrevia()->titulo(), u"Campo de texto"_s);
    ventana.reset();
}

// Las opciones de una lista: partes recortadas y sin vacías, en su orden; la entrada guarda lo escrito.
TEST_F(Campos, OpcionesNormalizadas)
{
    sembrar();
    RelojFalso reloj;
    auto* p = montar();
    p->agregarElemento(u"s"_s, ElementoTipo::desplegable);
    const QString id = p->_actual().secciones.first().elementos.last().id;
    TarjetaElemento* t = p->tabCampos()->tarjetaElemento(id);
    ASSERT_TRUE(t && t->entradaOpciones());
    EXPECT_EQ(t->entradaOpciones()->text(), u"Opción 1, Opción 2"_s);
    struct Caso
    {
        QString escrito;
        QStringList guardado;
        QString vista;
    };
    const QList<Caso> casos = {
        {u"  Rojo , ,Verde,,  Azul  "_s, {u"Rojo"_s, u"Verde"_s, u"Azul"_s}, u"Rojo"_s},
        {u" , ,"_s, {}, u"Opción"_s},
        {QString(), {}, u"Opción"_s},
        {u"Solo"_s, {u"Solo"_s}, u"Solo"_s},
    };
    for (const auto& c : casos) {
        t->entradaOpciones()->setText(c.escrito);
        reloj.avanzar(300ms);
        EXPECT_EQ(p->_actual().secciones.first().elementos.last().opciones, c.guardado)
            << c.escrito.toStdString();
        EXPECT_EQ(t->entradaOpciones()->text(), c.escrito);
        EXPECT_EQ(t->vistaPrevia()->textoControl(), c.vista);
    }
    ventana.reset();
}

// "Emisor" / "Receptor" solo en formularios de dos partes y nunca en un bloque; al encender la opción se ven
// con lo que tenían guardado.
TEST_F(Campos, QuienRellenaSoloEnDosPartes)
{
    sembrar(R"(, {"id": "s2", "elementos": [{"id": "r", "tipo": "texto", "rellena_por": "receptor"},)"
            R"( {"id": "b", "tipo": "bloqueInformativo"}]})");
    auto* p = montar();
    TarjetaElemento* r = p->tabCampos()->tarjetaElemento(u"r"_s);
    TarjetaElemento* b = p->tabCampos()->tarjetaElemento(u"b"_s);
    ASSERT_TRUE(r && b);
    EXPECT_FALSE(r->filaRellenaPor()->isVisibleTo(r));
    EXPECT_FALSE(r->insignia()->isVisibleTo(r));
    p->barraPestanas()->setCurrentIndex(0);
    procesar();
    p->tabFormulario()->opcionColaborativo()->pulsar();
    EXPECT_TRUE(p->_actual().flujoColaborativo);
    p->barraPestanas()->setCurrentIndex(1);
    procesar();
    EXPECT_TRUE(r->filaRellenaPor()->isVisibleTo(r));
    EXPECT_EQ(r->insignia()->text(), u"Receptor"_s);
    EXPECT_TRUE(static_cast<PiezasConstructor::Chip*>(r->chipReceptor())->marcado());
    EXPECT_FALSE(static_cast<PiezasConstructor::Chip*>(r->chipEmisor())->marcado());
    EXPECT_EQ(b->filaRellenaPor(), nullptr);
    EXPECT_FALSE(b->insignia()->isVisibleTo(b));
    EXPECT_FALSE(b->chipRequerido()->isVisibleTo(b));
    QTest::mouseClick(r->chipEmisor(), Qt::LeftButton);
    EXPECT_EQ(p->_actual().secciones[1].elementos[0].rellenaPor, RellenaPor::emisor);
    EXPECT_EQ(r->insignia()->text(), u"Emisor"_s);
    // El bloque leído sin fondo tiene el primero, marcado.
    auto* fondos = static_cast<PiezasConstructor::MuestrasColor*>(b->muestrasFondo());
    EXPECT_EQ(fondos->marcada(), 0);
}

// El cuerpo de una tarjeta se cierra y se abre en 200 ms fundiéndose mientras cambia de alto; la marca de las
// muestras pasa de una a otra en 150 ms y las fichas de quién rellena cambian en 160 ms. Quieto, nada lleva
// efecto. Con «Reducir movimiento», todo en seguida.
TEST_F(Campos, AnimacionesDeTarjetasMuestrasYFichas)
{
    sembrar(R"(, {"id": "s2", "elementos": [{"id": "b", "tipo": "bloqueInformativo"}]})");
    BaseDatosPrueba::instancia().ejecutar(
        "UPDATE public.formularios_builder SET flujo_colaborativo = true WHERE id = 'f'");
    RelojFalso reloj;
    auto* p = montar();
    TarjetaElemento* uno = p->tabCampos()->tarjetaElemento(u"e1"_s);
    TarjetaElemento* bloque = p->tabCampos()->tarjetaElemento(u"b"_s);
    ASSERT_TRUE(uno && bloque);
    procesar();
    const int alto = uno->height();
    EXPECT_FALSE(uno->cuerpo()->graphicsEffect());

    uno->setExpandida(false);
    EXPECT_TRUE(uno->plegando());
    EXPECT_TRUE(uno->cuerpo()->graphicsEffect());
    reloj.avanzar(100ms);
    procesar();
    EXPECT_GT(uno->nivelCuerpo(), 0.0);
    EXPECT_LT(uno->nivelCuerpo(), 1.0);
    EXPECT_TRUE(uno->cuerpo()->isVisible());
    const int medio = uno->height();
    EXPECT_LT(medio, alto);
    reloj.avanzar(120ms);
    procesar();
    EXPECT_FALSE(uno->plegando());
    EXPECT_EQ(uno->nivelCuerpo(), 0.0);
    EXPECT_FALSE(uno->cuerpo()->isVisible());
    EXPECT_FALSE(uno->cuerpo()->graphicsEffect());
    const int cerrado = uno->height();
    EXPECT_LT(cerrado, medio);
    uno->setExpandida(true);
    EXPECT_TRUE(uno->cuerpo()->isVisible());
    reloj.avanzar(100ms);
    procesar();
    EXPECT_GT(uno->height(), cerrado);
    EXPECT_LT(uno->height(), alto);
    reloj.avanzar(120ms);
    procesar();
    EXPECT_EQ(uno->height(), alto);
    EXPECT_EQ(uno->nivelCuerpo(), 1.0);
    EXPECT_FALSE(uno->cuerpo()->graphicsEffect());

    auto* fondos = static_cast<PiezasConstructor::MuestrasColor*>(bloque->muestrasFondo());
    ASSERT_EQ(fondos->marcada(), 0);
    QTest::mouseClick(fondos, Qt::LeftButton, Qt::NoModifier, fondos->rectMuestra(3).center());
    EXPECT_EQ(fondos->marcada(), 3);
    EXPECT_EQ(p->_actual().secciones[1].elementos[0].fondoBloque, PaletasConstructor::cabeceras[3]);
    reloj.avanzar(75ms);
    EXPECT_TRUE(fondos->cambiando());
    for (const int i : {0, 3}) {
        EXPECT_GT(fondos->nivelMarca(i), 0.0) << i;
        EXPECT_LT(fondos->nivelMarca(i), 1.0) << i;
    }
    EXPECT_EQ(fondos->nivelMarca(1), 0.0);
    // Las animaciones avanzan a fotogramas de 16 ms: acaban en el primero tras su tiempo.
    reloj.avanzar(90ms);
    EXPECT_FALSE(fondos->cambiando());
    EXPECT_EQ(fondos->nivelMarca(3), 1.0);
    EXPECT_EQ(fondos->nivelMarca(0), 0.0);

    auto* emisor = static_cast<PiezasConstructor::Chip*>(uno->chipEmisor());
    auto* receptor = static_cast<PiezasConstructor::Chip*>(uno->chipReceptor());
    ASSERT_TRUE(emisor->marcado());
    QTest::mouseClick(receptor, Qt::LeftButton);
    EXPECT_TRUE(receptor->marcado());
    reloj.avanzar(80ms);
    for (auto* chip : {emisor, receptor}) {
        EXPECT_GT(chip->nivelMarca(), 0.0);
        EXPECT_LT(chip->nivelMarca(), 1.0);
    }
    reloj.avanzar(90ms);
    EXPECT_EQ(receptor->nivelMarca(), 1.0);
    EXPECT_EQ(emisor->nivelMarca(), 0.0);
    EXPECT_FALSE(receptor->cambiando() || emisor->cambiando());

    const SinMovimiento sinMovimiento;
    uno->setExpandida(false);
    EXPECT_FALSE(uno->plegando());
    EXPECT_EQ(uno->nivelCuerpo(), 0.0);
    EXPECT_FALSE(uno->cuerpo()->isVisible());
    EXPECT_FALSE(uno->cuerpo()->graphicsEffect());
    QTest::mouseClick(fondos, Qt::LeftButton, Qt::NoModifier, fondos->rectMuestra(1).center());
    EXPECT_FALSE(fondos->cambiando());
    EXPECT_EQ(fondos->nivelMarca(1), 1.0);
    EXPECT_EQ(fondos->nivelMarca(3), 0.0);
    uno->setExpandida(true);
    QTest::mouseClick(emisor, Qt::LeftButton);
    EXPECT_FALSE(emisor->cambiando());
    EXPECT_EQ(emisor->nivelMarca(), 1.0);
    EXPECT_EQ(receptor->nivelMarca(), 0.0);
    ventana.reset();
}

// Un color guardado que no está en la paleta no marca ninguna muestra (ni "Sin color"), y se sigue usando.
TEST_F(Campos, ColorGuardadoFueraDeLaPaleta)
{
    sembrar(R"(, {"id": "s2", "color_cabecera": 4279383126, "elementos": []})");
    BaseDatosPrueba::instancia().ejecutar(
        "UPDATE public.formularios_builder SET generar_pdf_al_enviar = true, estructura = "
        "jsonb_set(estructura, "
        "'{pdf_estilo}', '{\"color_cabecera\": 4279383126, \"color_seccion\": 4290652440}') WHERE id = 'f'");
    auto* p = montar();
    ASSERT_EQ(p->_actual().secciones[1].colorCabecera, std::optional<quint32>(4279383126u));
    TarjetaSeccion* s2 = p->tabCampos()->tarjeta(u"s2"_s);
    QTest::mouseClick(s2->botonColor(), Qt::LeftButton);
    PiezasConstructor::MuestrasColor* muestras = nullptr;
    ASSERT_TRUE(esperarQue([&] {
        muestras = ventana->findChild<PiezasConstructor::MuestrasColor*>(u"muestrasCabecera"_s);
        return muestras && muestras->isVisible();
    }));
    EXPECT_EQ(muestras->marcada(), -1);
    auto* sinColor =
        static_cast<PiezasConstructor::Chip*>(ventana->findChild<QAbstractButton*>(u"sinColor"_s));
    EXPECT_FALSE(sinColor->marcado());
    // Elegir una muestra la guarda y cierra la hoja.
    QTest::mouseClick(muestras, Qt::LeftButton, Qt::NoModifier, muestras->rectMuestra(2).center());
    ASSERT_TRUE(esperarQue([&] { return p->_actual().secciones[1].colorCabecera == 0xFFEAF8EFu; }));
    p->barraPestanas()->setCurrentIndex(0);
    procesar();
    EstiloPdfSection* estilo = p->tabFormulario()->estiloPdf();
    ASSERT_TRUE(estilo);
    EXPECT_EQ(estilo->paletaCabecera()->marcada(), -1);
    EXPECT_EQ(estilo->paletaSeccion()->marcada(), 0);
}

// Los anchos: el editor de un campo en fila desde 600, el estilo en dos columnas por encima de 560, los
// botones de la cabecera en fila desde 500.
TEST_F(Campos, DisposicionesPorAncho)
{
    sembrar();
    BaseDatosPrueba::instancia().ejecutar(
        "UPDATE public.formularios_builder SET generar_pdf_al_enviar = true WHERE id = 'f'");
    auto* p = montar(QSize(1100, 900));
    TarjetaElemento* t = p->tabCampos()->tarjetaElemento(u"e1"_s);
    struct Caso
    {
        int anchoTarjeta;
        QBoxLayout::Direction direccion;
    };
    for (const Caso c : {Caso{626, QBoxLayout::LeftToRight}, Caso{625, QBoxLayout::TopToBottom}}) {
        t->resize(c.anchoTarjeta, t->height());
        EXPECT_EQ(t->filaEditor()->direction(), c.direccion) << c.anchoTarjeta;
    }
    p->barraPestanas()->setCurrentIndex(0);
    procesar();
    EstiloPdfSection* e = p->tabFormulario()->estiloPdf();
    ASSERT_TRUE(e);
    e->resize(561, e->height());
    EXPECT_EQ(e->disposicion()->direction(), QBoxLayout::LeftToRight);
    e->resize(560, e->height());
    EXPECT_EQ(e->disposicion()->direction(), QBoxLayout::BottomToTop) << "la vista encima";
    p->tabFormulario()->resize(532, 800);
    EXPECT_EQ(p->tabFormulario()->filaBotones()->direction(), QBoxLayout::LeftToRight);
    p->tabFormulario()->resize(531, 800);
    EXPECT_EQ(p->tabFormulario()->filaBotones()->direction(), QBoxLayout::TopToBottom);
}

// Los chips del resumen por cada estado de las opciones y las cuentas en singular y plural.
TEST_F(Campos, ChipsDelResumen)
{
    auto f = crearFormularioBase(u"x"_s, u"X"_s);
    ElementoFormulario bloque;
    bloque.id = u"b"_s;
    bloque.tipo = ElementoTipo::bloqueInformativo;
    struct Caso
    {
        int copias;
        bool pdf;
        bool colaborativo;
        QStringList textos;
    };
    const QList<Caso> casos = {
        {0, false, false, {u"1 sección"_s, u"1 campo"_s, u"0 bloques"_s, u"Sin PDF"_s, u"Directo"_s}},
        {1, true, false, {u"1 sección"_s, u"1 campo"_s, u"1 bloque"_s, u"PDF"_s, u"Directo"_s}},
        {2, false, true, {u"2 secciones"_s, u"2 campos"_s, u"2 bloques"_s, u"Sin PDF"_s, u"Colaborativo"_s}},
    };
    for (const auto& c : casos) {
        auto g = f;
        g.generarPdfAlEnviar = c.pdf;
        g.flujoColaborativo = c.colaborativo;
        if (c.copias >= 1)
            g.secciones[0].elementos << bloque;
        if (c.copias == 2)
            g.secciones << g.secciones[0];
        QStringList textos;
        QList<bool> activos;
        for (const auto& chip : chipsResumen(g)) {
            textos << chip.texto;
            activos << chip.activo;
        }
        EXPECT_EQ(textos, c.textos);
        EXPECT_EQ(activos, (QList<bool>{true, true, true, c.pdf, c.colaborativo}));
    }
}

// Apagar el PDF descarta la sección del estilo; encenderlo la hace nueva con los mismos valores; cambiar de
// pestaña también la descarta.
TEST_F(Campos, LaSeccionDelEstiloSeRehace)
{
    sembrar();
    auto* p = montar(QSize(1100, 900), 0);
    TabFormulario* tab = p->tabFormulario();
    EXPECT_EQ(tab->estiloPdf(), nullptr);
    EXPECT_EQ(tab->textosResumen().at(3), u"Sin PDF"_s);
    tab->opcionPdf()->pulsar();
    QPointer<EstiloPdfSection> primera = tab->estiloPdf();
    ASSERT_TRUE(primera);
    EXPECT_EQ(primera->objectName(), u"pdf_estilo_f"_s);
    EXPECT_EQ(tab->textosResumen().at(3), u"PDF"_s);
    primera->empresaCtrl()->setText(u"Frío Norte"_s);
    QTest::mouseClick(primera->paletaCabecera(), Qt::LeftButton, Qt::NoModifier,
                      primera->paletaCabecera()->rectMuestra(1).center());
    EXPECT_EQ(p->_actual().pdfEstilo.colorCabecera, 0xFF1565C0u);
    tab->opcionPdf()->pulsar();
    procesar();
    EXPECT_TRUE(primera.isNull());
    EXPECT_EQ(tab->estiloPdf(), nullptr);
    tab->opcionPdf()->pulsar();
    ASSERT_TRUE(tab->estiloPdf());
    EXPECT_EQ(tab->estiloPdf()->empresaCtrl()->text(), u"Frío Norte"_s);
    EXPECT_EQ(tab->estiloPdf()->paletaCabecera()->marcada(), 1);
    p->barraPestanas()->setCurrentIndex(1);
    procesar();
    EXPECT_EQ(tab->estiloPdf(), nullptr);
    p->barraPestanas()->setCurrentIndex(0);
    procesar();
    ASSERT_TRUE(tab->estiloPdf());
    EXPECT_EQ(tab->estiloPdf()->vista()->tituloMostrado(), u"Visita"_s);
    p->cambiarNombre(u"  "_s);
    tab->estiloPdf()->repintar();
    EXPECT_EQ(tab->estiloPdf()->vista()->tituloMostrado(), u"Nombre del formulario"_s);
}

// Lo editado en la pestaña, guardado, lo leen igual el lector del constructor y el de los formularios
// publicados.
TEST_F(Campos, LaEstructuraGuardadaSeLeeIgual)
{
    sembrar();
    RelojFalso reloj;
    auto* p = montar();
    p->agregarElemento(u"s"_s, ElementoTipo::desplegable);
    p->agregarElemento(u"s"_s, ElementoTipo::bloqueInformativo);
    auto& el = p->_actual().secciones.first().elementos;
    TarjetaElemento* lista = p->tabCampos()->tarjetaElemento(el[3].id);
    lista->entradaOpciones()->setText(u"A, B ,"_s);
    lista->entradaAyuda()->setText(u"Elige una"_s);
    QTest::mouseClick(lista->chipRequerido(), Qt::LeftButton);
    TarjetaElemento* bloque = p->tabCampos()->tarjetaElemento(el[4].id);
    bloque->entradaTituloBloque()->setText(u"Aviso"_s);
    bloque->entradaContenidoBloque()->setPlainText(u"Apagar el equipo."_s);
    auto* fondos = static_cast<PiezasConstructor::MuestrasColor*>(bloque->muestrasFondo());
    QTest::mouseClick(fondos, Qt::LeftButton, Qt::NoModifier, fondos->rectMuestra(3).center());
    p->tabCampos()->tarjeta(u"s"_s)->entradaDescripcion()->setText(u"Del equipo"_s);
    p->reordenarElementos(u"s"_s, 0, 2);
    reloj.avanzar(300ms);
    const FormularioBuilderData editado = p->_actual();
    esperar(p->guardar());
    ASSERT_TRUE(mensajes().contains(u"✓ Formulario guardado correctamente"_s));
    const auto filas =
        BaseDatosPrueba::instancia().consultar("SELECT json_build_object('id', id, 'nombre', nombre, "
                                               "'estructura', estructura, 'generar_pdf_al_enviar', "
                                               "generar_pdf_al_enviar, 'flujo_colaborativo', "
                                               "flujo_colaborativo)::text FROM public.formularios_builder "
                                               "WHERE id = 'f'");
    const json fila = json::parse(filas[0][0]);
    const auto leido = SistemaDeEnviosFormato::_formularioFromRow(fila);
    ASSERT_TRUE(leido);
    EXPECT_EQ(leido->secciones, editado.secciones);
    const auto publicado = LectorFormularioPublicado::formularioFromRow(fila);
    ASSERT_TRUE(publicado);
    ASSERT_EQ(publicado->secciones.size(), 1);
    const auto& ps = publicado->secciones[0];
    ASSERT_EQ(ps.elementos.size(), editado.secciones[0].elementos.size());
    EXPECT_EQ(ps.descripcion, u"Del equipo"_s);
    for (int i = 0; i < ps.elementos.size(); ++i) {
        const auto& a = ps.elementos[i];
        const auto& b = editado.secciones[0].elementos[i];
        EXPECT_EQ(a.id, b.id);
        EXPECT_EQ(a.tipo, nombreGuardadoTipo(b.tipo));
        EXPECT_EQ(a.etiqueta, b.etiqueta);
        EXPECT_EQ(a.ayuda, b.ayuda);
        EXPECT_EQ(a.obligatorio, b.obligatorio);
        EXPECT_EQ(a.opciones, b.opciones);
    }
    EXPECT_EQ(ps.elementos[3].opciones, (QStringList{u"A"_s, u"B"_s}));
    EXPECT_FALSE(ps.elementos[3].obligatorio);
    EXPECT_EQ(ps.elementos[4].fondoBloque, 0xFFFFE9E9u);
    ventana.reset();
}

// Un PNG válido de exactamente `tamano` bytes (relleno tras su final, que los lectores ignoran).
QByteArray pngDe(qint64 tamano, QRgb color)
{
    QImage imagen(24, 12, QImage::Format_ARGB32);
    imagen.fill(color);
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    imagen.save(&b, "PNG");
    if (tamano > bytes.size())
        bytes.append(QByteArray(tamano - bytes.size(), '\0'));
    return bytes;
}

QString escribir(const QTemporaryDir& dir, const QString& nombre, const QByteArray& bytes)
{
    const QString ruta = dir.filePath(nombre);
    QFile f(ruta);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return ruta;
}

// El logo: la extensión en minúsculas bajo la carpeta del formulario, el tipo del formato leído, el límite
// exacto de 3 MB, lo que no es imagen rechazado, y al guardar con otro logo el anterior se borra.
TEST_F(Campos, ElLogoSeSubeYElAnteriorSeBorra)
{
    sembrar();
    BaseDatosPrueba::instancia().ejecutar(
        "UPDATE public.formularios_builder SET generar_pdf_al_enviar = true WHERE id = 'f'");
    QTemporaryDir dir;
    auto* p = montar(QSize(1100, 900), 0);
    EstiloPdfSection* e = p->tabFormulario()->estiloPdf();
    ASSERT_TRUE(e);
    const auto objetos = [] {
        QStringList r;
        for (const auto& f : BaseDatosPrueba::instancia().consultar(
                 "SELECT name || ' ' || (metadata ->> 'mimetype') FROM storage.objects WHERE bucket_id = "
                 "'formulario_adjuntos' AND name LIKE 'logos/%' ORDER BY name"))
            r << QString::fromStdString(f[0]);
        return r;
    };
    // Un archivo que no es imagen con nombre de imagen: fuera.
    esperar(e->_usarArchivo(escribir(dir, u"falso.png"_s, QByteArray("esto no es una imagen"))));
    EXPECT_TRUE(mensajes().contains(u"El archivo no es una imagen"_s));
    EXPECT_TRUE(objetos().isEmpty());
    // Uno de más por un byte: fuera.
    esperar(e->_usarArchivo(escribir(dir, u"grande.png"_s, pngDe(3'145'729, 0xFF336699))));
    EXPECT_TRUE(mensajes().contains(u"La imagen no debe superar 3 MB"_s));
    EXPECT_TRUE(objetos().isEmpty());
    EXPECT_TRUE(e->logo().isNull());
    // Justo 3 MB y con el nombre en mayúsculas: "logo.png", "image/png".
    esperar(e->_usarArchivo(escribir(dir, u"Logo.PNG"_s, pngDe(3'145'728, 0xFF336699))));
    EXPECT_EQ(objetos(), QStringList{u"logos/f/logo.png image/png"_s});
    EXPECT_EQ(p->_actual().pdfEstilo.logoPath, u"logos/f/logo.png"_s);
    EXPECT_FALSE(e->logo().isNull());
    EXPECT_TRUE(e->vista()->conLogo());
    esperar(p->guardar());
    EXPECT_EQ(columna("SELECT estructura -> 'pdf_estilo' ->> 'logo_path' FROM public.formularios_builder"),
              "logos/f/logo.png");
    // Un JPG con nombre de PNG: el tipo es el del contenido.
    QImage jpg(20, 20, QImage::Format_RGB32);
    jpg.fill(0xFF884422);
    QByteArray bytesJpg;
    QBuffer b(&bytesJpg);
    b.open(QIODevice::WriteOnly);
    jpg.save(&b, "JPEG");
    esperar(e->_usarArchivo(escribir(dir, u"marca.Jpg"_s, bytesJpg)));
    EXPECT_EQ(objetos(), (QStringList{u"logos/f/logo.jpg image/jpeg"_s, u"logos/f/logo.png image/png"_s}));
    // Al guardar, el que ya no se nombra se borra.
    esperar(p->guardar());
    ASSERT_TRUE(esperarQue([&] { return objetos().size() == 1; }));
    EXPECT_EQ(objetos(), QStringList{u"logos/f/logo.jpg image/jpeg"_s});
    // Vuelto a abrir, la sección descarga el logo guardado.
    auto* q = montar(QSize(1100, 900), 0);
    ASSERT_TRUE(esperarQue([&] {
        auto* s = q->tabFormulario()->estiloPdf();
        return s && !s->cargandoLogo() && !s->logo().isNull();
    }));
    EXPECT_EQ(q->tabFormulario()->estiloPdf()->logo().size(), QSize(20, 20));
    // "Quitar" deja la ruta vacía; guardado, el estilo no tiene logo y el objeto se borra.
    QTest::mouseClick(q->tabFormulario()->estiloPdf()->botonQuitarLogo(), Qt::LeftButton);
    EXPECT_TRUE(q->_actual().pdfEstilo.logoPath.isEmpty());
    esperar(q->guardar());
    EXPECT_EQ(columna("SELECT estructura -> 'pdf_estilo' ->> 'logo_path' FROM public.formularios_builder"),
              "");
    ASSERT_TRUE(esperarQue([&] { return objetos().isEmpty(); }));
}

// El PDF que hace el servidor local de una respuesta del formulario guardado lleva los colores, los textos y
// el logo elegidos en la pestaña.
TEST_F(Campos, ElPdfUsaElEstiloGuardado)
{
    sembrar();
    BaseDatosPrueba::instancia().ejecutar(
        "UPDATE public.formularios_builder SET generar_pdf_al_enviar = true WHERE id = 'f'");
    QTemporaryDir dir;
    auto* p = montar(QSize(1100, 900), 0);
    EstiloPdfSection* e = p->tabFormulario()->estiloPdf();
    ASSERT_TRUE(e);
    QTest::mouseClick(e->paletaCabecera(), Qt::LeftButton, Qt::NoModifier,
                      e->paletaCabecera()->rectMuestra(1).center());
    QTest::mouseClick(e->paletaSeccion(), Qt::LeftButton, Qt::NoModifier,
                      e->paletaSeccion()->rectMuestra(2).center());
    e->empresaCtrl()->setText(u"Frío Norte"_s);
    e->pieCtrl()->setText(u"Servicio oficial 24 h"_s);
    QImage logo(200, 80, QImage::Format_RGB32);
    logo.fill(0xFFE65100);
    QByteArray png;
    QBuffer b(&png);
    b.open(QIODevice::WriteOnly);
    logo.save(&b, "PNG");
    esperar(e->_usarArchivo(escribir(dir, u"logo.png"_s, png)));
    ASSERT_EQ(p->_actual().pdfEstilo.logoPath, u"logos/f/logo.png"_s);
    esperar(p->guardar());
    ASSERT_FALSE(p->hayCambiosSinGuardar());

    FormulariosPendientesRepositorio repositorio(admin.get());
    const std::string id = BaseDatosPrueba::instancia().consultar(
        "INSERT INTO public.formularios_respuestas (formulario_id, formulario_nombre, generar_pdf_al_enviar, "
        "created_by, estado_envio, respuestas) VALUES ('f', 'Visita', true, $1, 'pendiente', "
        "'{\"e1\": {\"campo_id\": \"e1\", \"tipo\": \"texto\", \"valor\": \"Caldera 3\"}}'::jsonb) "
        "RETURNING id",
        {repositorio.usuarioId().toStdString()})[0][0];
    const auto procesado =
        esperar(repositorio.llamarFuncion(u"procesar-formulario"_s, json{{"respuesta_id", id}}));
    ASSERT_TRUE(procesado.ok()) << procesado.error().texto().toStdString();
    const std::string ruta =
        columna("SELECT pdf_path FROM public.formularios_respuestas WHERE id = $1", {id});
    const QString destino = dir.filePath(u"r.pdf"_s);
    ASSERT_TRUE(esperar(repositorio.descargarPdf(QString::fromStdString(ruta), destino)).ok());
    QPdfDocument pdf;
    ASSERT_EQ(pdf.load(destino), QPdfDocument::Error::None);
    const QString texto = pdf.getAllText(0).text();
    for (const QString& t : {u"FRÍO NORTE"_s, u"Servicio oficial 24 h"_s, u"Caldera 3"_s})
        EXPECT_TRUE(texto.contains(t)) << t.toStdString();
    // La cabecera en el azul elegido, el logo naranja en ella y los títulos de sección en verde.
    const QImage pagina = pdf.render(0, QSize(595, 842));
    const auto cuantos = [&](QRgb color, int y0, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < pagina.width(); ++x) {
                const QRgb c = pagina.pixel(x, y);
                n += std::abs(qRed(c) - qRed(color)) < 24 && std::abs(qGreen(c) - qGreen(color)) < 24 &&
                     std::abs(qBlue(c) - qBlue(color)) < 24;
            }
        return n;
    };
    EXPECT_GT(cuantos(0xFF1565C0, 0, 100), 20000);
    EXPECT_GT(cuantos(0xFFE65100, 0, 120), 1000);
    EXPECT_GT(cuantos(0xFF2E7D32, 100, 842), 20);
    ventana.reset();
}

} // namespace ConstructorCamposPrueba
