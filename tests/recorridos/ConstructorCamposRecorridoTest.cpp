// Las pestañas "Campos" y "Formulario" del constructor en manos del administrador: añade una sección y en
// ella campos de varios tipos desde el menú de tipos, escribe sus etiquetas y ve la vista previa seguirlas,
// mueve un campo por su asa (con una foto del arrastre a medias), enciende "Generar PDF al enviar", elige los
// colores y los textos del PDF, elige un logo con el diálogo de archivos, guarda y ve cambiar la miniatura.
// Con las animaciones puestas: el cuerpo de una tarjeta se cierra y se abre fundiéndose mientras cambia de
// alto, las marcas de las muestras y las fichas de quién rellena un campo cambian en su tiempo, y todo acaba
// quieto, sin efectos y como recién pintado.

#include "Recorrido.h"

#include "BaseDatosPrueba.h"

#include "Main/Navegacion/Pestanas/ServicioTecnico/Editor/ListaArrastrable.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/Editor/PaletasConstructor.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/Editor/PiezasConstructor.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/Editor/SistemaDeEnviosScreen.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/Editor/TabCampos.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/Editor/TabFormulario.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/EnvioFormulario.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/PiezasServicioTecnico.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/ServicioTecnicoController.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/ServicioTecnicoScreen.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace ConstructorCamposRecorridoTest {

// Contesta el diálogo de archivos en cuanto se ve: escribe la ruta en su nombre y pulsa Intro.
class ContestadorLogo : public QObject
{
public:
    explicit ContestadorLogo(QString ruta) : _ruta(std::move(ruta))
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
            if (!d || !d->isVisible() || !d->windowHandle() || !d->windowHandle()->isExposed())
                continue;
            auto* nombre = d->findChild<QLineEdit*>(u"fileNameEdit"_s);
            if (!nombre || !nombre->hasFocus())
                continue;
            _mirar.stop();
            for (QChar c : std::as_const(_ruta))
                QTest::keyClick(d->windowHandle(), c.toLatin1());
            _contestado = true;
            QTest::keyClick(d->windowHandle(), Qt::Key_Return);
            return;
        }
    }

    QString _ruta;
    QTimer _mirar;
    bool _contestado = false;
};

class ConstructorCamposRecorrido : public Recorrido::Prueba
{
protected:
    // Baja o sube con la rueda el área que contiene a `w` hasta que se vea entero (o lo que quepa).
    void aLaVista(QWidget* w)
    {
        QScrollArea* area = nullptr;
        for (QWidget* p = w->parentWidget(); p && !area; p = p->parentWidget())
            area = qobject_cast<QScrollArea*>(p);
        ASSERT_TRUE(area);
        for (int i = 0; i < 60; ++i) {
            const QRect r(w->mapTo(area->viewport(), QPoint(0, 0)), w->size());
            const QRect v = area->viewport()->rect();
            if (r.top() >= v.top() && (r.bottom() <= v.bottom() || r.height() > v.height()))
                break;
            const int antes = area->verticalScrollBar()->value();
            // La rueda sobre la barra: un suceso de rueda que no es del sistema no sube a los padres.
            QScrollBar* barra = area->verticalScrollBar();
            rueda(barra, barra->rect().center(), r.top() < v.top() ? 2 : -2);
            avanzar(32ms);
            if (area->verticalScrollBar()->value() == antes)
                break;
        }
        asentar();
    }
    // Pulsa el asa, la lleva a pasos hasta `hasta` (en la ventana) y, si se pide, se para a mitad para la
    // foto.
    void arrastrarAsa(QWidget* asa, QPoint hasta, const std::function<void()>& aMitad = {})
    {
        QWindow* v = ventana()->windowHandle();
        const QPoint a = asa->mapTo(ventana(), asa->rect().center());
        QTest::mouseMove(v, a);
        avanzar(32ms);
        QTest::mousePress(v, Qt::LeftButton, Qt::NoModifier, a);
        for (int i = 1; i <= 16; ++i) {
            QTest::mouseMove(v, a + (hasta - a) * i / 16);
            avanzar(16ms);
            if (i == 10 && aMitad) {
                avanzar(200ms);
                aMitad();
            }
        }
        avanzar(100ms);
        QTest::mouseRelease(v, Qt::LeftButton, Qt::NoModifier, hasta);
        avanzar(32ms);
    }
    // Pulsa la muestra `i`: la marca pasa a ella en su tiempo (la anterior se apaga a la vez) y acaba entera.
    void marcarMuestra(PiezasConstructor::MuestrasColor* muestras, int i)
    {
        const int antes = muestras->marcada();
        ASSERT_NE(antes, i);
        clic(muestras, muestras->rectMuestra(i).center());
        EXPECT_TRUE(muestras->cambiando());
        EXPECT_GT(muestras->nivelMarca(i), 0.0);
        EXPECT_LT(muestras->nivelMarca(i), 1.0);
        if (antes >= 0) {
            EXPECT_GT(muestras->nivelMarca(antes), 0.0);
            EXPECT_LT(muestras->nivelMarca(antes), 1.0);
        }
        ASSERT_TRUE(esperarQue([&] { return !muestras->cambiando(); }));
        EXPECT_EQ(muestras->marcada(), i);
        for (int k = 0; k < muestras->colores().size(); ++k)
            EXPECT_EQ(muestras->nivelMarca(k), k == i ? 1.0 : 0.0) << k;
    }
    // Pulsa la ficha: pasa a marcada en su tiempo mientras la otra se apaga.
    void elegirFicha(PiezasConstructor::Chip* ficha, PiezasConstructor::Chip* otra)
    {
        ASSERT_FALSE(ficha->marcado());
        clic(ficha);
        EXPECT_TRUE(ficha->marcado());
        EXPECT_FALSE(otra->marcado());
        EXPECT_TRUE(ficha->cambiando() && otra->cambiando());
        EXPECT_GT(ficha->nivelMarca(), 0.0);
        EXPECT_LT(ficha->nivelMarca(), 1.0);
        EXPECT_GT(otra->nivelMarca(), 0.0);
        EXPECT_LT(otra->nivelMarca(), 1.0);
        ASSERT_TRUE(esperarQue([&] { return !ficha->cambiando() && !otra->cambiando(); }));
        EXPECT_EQ(ficha->nivelMarca(), 1.0);
        EXPECT_EQ(otra->nivelMarca(), 0.0);
    }
    // Abre o cierra la tarjeta con un toque en su cabecera: su cuerpo se funde mientras su alto cambia; al
    // acabar, abierto entero o cerrado y oculto, y sin efecto.
    void plegar(TarjetaElemento* tarjeta, bool abrir)
    {
        ASSERT_NE(tarjeta->expandida(), abrir);
        QWidget* cabecera = tarjeta->findChild<QWidget*>(u"cabeceraCampo"_s);
        clic(cabecera, QPoint(cabecera->width() / 2, cabecera->height() / 2));
        EXPECT_EQ(tarjeta->expandida(), abrir);
        EXPECT_TRUE(tarjeta->plegando());
        EXPECT_GT(tarjeta->nivelCuerpo(), 0.0);
        EXPECT_LT(tarjeta->nivelCuerpo(), 1.0);
        EXPECT_TRUE(tarjeta->cuerpo()->isVisible());
        EXPECT_TRUE(tarjeta->cuerpo()->graphicsEffect()) << "el cuerpo no se funde";
        ASSERT_TRUE(esperarQue([&] { return !tarjeta->plegando(); }));
        asentar();
        EXPECT_EQ(tarjeta->nivelCuerpo(), abrir ? 1.0 : 0.0);
        EXPECT_EQ(tarjeta->cuerpo()->isVisible(), abrir);
        EXPECT_FALSE(tarjeta->cuerpo()->graphicsEffect());
    }
    MenuAnadirCampo* menuAbierto()
    {
        MenuAnadirCampo* menu = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* m = qobject_cast<MenuAnadirCampo*>(w); m && m->isVisible())
                menu = m;
        return menu;
    }
};

TEST_F(ConstructorCamposRecorrido, CamposArrastreYEstiloDelPdf)
{
    QTemporaryDir dir;
    const QString png = dir.filePath(u"Logo-Taller.PNG"_s);
    {
        QImage imagen(300, 120, QImage::Format_RGB32);
        imagen.fill(QColor(20, 90, 160));
        QPainter(&imagen).fillRect(QRect(30, 30, 240, 60), QColor(250, 250, 250));
        ASSERT_TRUE(imagen.save(png, "PNG"));
    }
    cambiarTamano(QSize(1280, 800));
    iniciarSesion(Recorrido::administrador());
    irAPestana(u"Servicio Técnico"_s);
    ServicioTecnicoScreen* p = nullptr;
    ASSERT_TRUE(esperarQue([&] {
        p = nullptr;
        for (auto* s : ventana()->findChildren<ServicioTecnicoScreen*>())
            if (Recorrido::seVe(s))
                p = s;
        return p && !p->controlador()->cargando() && !p->controlador()->comprobandoAdmin() &&
               p->controlador()->esAdmin();
    }));
    asentar();
    clic(p->findChild<BotonBarraServicio*>(u"botonEditar"_s));
    SistemaDeEnviosScreen* c = nullptr;
    ASSERT_TRUE(esperarQue([&] {
        c = p->capa() ? p->capa()->findChild<SistemaDeEnviosScreen*>() : nullptr;
        return c && !c->cargandoFormularios() && !c->cargandoCorreos();
    }));
    asentar();
    const QString id = c->seleccionadoId();

    // "Campos": una sección nueva al final, con tres campos del menú de tipos.
    QTabBar* pestanas = c->barraPestanas();
    clic(pestanas, pestanas->tabRect(1).center());
    asentar();
    TabCampos* campos = c->tabCampos();
    ASSERT_TRUE(Recorrido::seVe(campos));
    const auto seccionesAntes = c->_actual().secciones.size();
    clic(campos->botonAnadirSeccion());
    asentar();
    ASSERT_EQ(c->_actual().secciones.size(), seccionesAntes + 1);
    const QString idSeccion = c->_actual().secciones.last().id;
    TarjetaSeccion* seccion = campos->tarjeta(idSeccion);
    ASSERT_TRUE(seccion);
    for (const ElementoTipo tipo :
         {ElementoTipo::texto, ElementoTipo::desplegable, ElementoTipo::switchCampo}) {
        aLaVista(seccion->botonAnadirCampo());
        clic(seccion->botonAnadirCampo());
        ASSERT_TRUE(esperarQue([&] { return menuAbierto() != nullptr; }));
        avanzar(100ms);
        clic(menuAbierto()->entrada(tipo));
        asentar();
    }
    const auto& elementos = c->_actual().secciones.last().elementos;
    ASSERT_EQ(elementos.size(), 3);
    EXPECT_EQ(seccion->textoCuenta(), u"3 campos"_s);

    // Las etiquetas, escritas; la vista previa las sigue 280 ms después.
    TarjetaElemento* texto = seccion->tarjeta(elementos[0].id);
    TarjetaElemento* lista = seccion->tarjeta(elementos[1].id);
    aLaVista(texto->entradaEtiqueta());
    clic(texto->entradaEtiqueta());
    tecla(Qt::Key_A, Qt::ControlModifier);
    teclear(u"Equipo revisado"_s);
    EXPECT_EQ(c->_actual().secciones.last().elementos[0].etiqueta, u"Equipo revisado"_s);
    avanzar(300ms);
    EXPECT_EQ(texto->vistaPrevia()->titulo(), u"Equipo revisado"_s);
    aLaVista(lista->entradaOpciones());
    clic(lista->entradaOpciones());
    tecla(Qt::Key_A, Qt::ControlModifier);
    teclear(u"Split, Cassette , ,Conductos"_s);
    avanzar(300ms);
    EXPECT_EQ(c->_actual().secciones.last().elementos[1].opciones,
              (QStringList{u"Split"_s, u"Cassette"_s, u"Conductos"_s}));
    EXPECT_EQ(lista->vistaPrevia()->textoControl(), u"Split"_s);
    aLaVista(seccion);
    comprobarFotograma(u"campos"_s);
    captura(u"campos"_s);

    // El primero, por su asa, debajo del segundo; a mitad, la foto del arrastre.
    TarjetaElemento* interruptor = seccion->tarjeta(elementos[2].id);
    aLaVista(texto);
    // La lista, plegada con un toque en su cabecera, para que quepan las dos.
    const int altoAbierta = lista->height();
    ASSERT_NO_FATAL_FAILURE(plegar(lista, false));
    EXPECT_LT(lista->height(), altoAbierta);
    const QPoint destino = lista->mapTo(ventana(), QPoint(lista->width() / 2, lista->height() - 4));
    ASSERT_LT(destino.y(), ventana()->height());
    arrastrarAsa(texto->asa(), destino, [&] {
        EXPECT_TRUE(seccion->listaCampos()->arrastrando());
        captura(u"arrastre"_s);
    });
    asentar();
    EXPECT_FALSE(seccion->listaCampos()->arrastrando());
    ASSERT_EQ(c->_actual().secciones.last().elementos.at(1).id, texto->idElemento());
    EXPECT_EQ(c->_actual().secciones.last().elementos.at(0).id, lista->idElemento());
    EXPECT_EQ(c->_actual().secciones.last().elementos.at(2).id, interruptor->idElemento());
    EXPECT_EQ(seccion->tarjeta(texto->idElemento())->entradaEtiqueta()->text(), u"Equipo revisado"_s);
    comprobarFotograma(u"tras_arrastre"_s);
    // Abierta de nuevo, con el alto que tenía.
    aLaVista(lista);
    ASSERT_NO_FATAL_FAILURE(plegar(lista, true));
    EXPECT_EQ(lista->height(), altoAbierta);
    comprobarFotograma(u"reabierta"_s);

    // Los demás tipos, para ver la vista previa de cada uno.
    for (const ElementoTipo tipo :
         {ElementoTipo::descripcion, ElementoTipo::fecha, ElementoTipo::hora, ElementoTipo::archivo,
          ElementoTipo::telefono, ElementoTipo::bloqueInformativo, ElementoTipo::firma}) {
        aLaVista(seccion->botonAnadirCampo());
        clic(seccion->botonAnadirCampo());
        ASSERT_TRUE(esperarQue([&] { return menuAbierto() != nullptr; }));
        avanzar(100ms);
        clic(menuAbierto()->entrada(tipo));
        asentar();
    }
    ASSERT_EQ(c->_actual().secciones.last().elementos.size(), 10);
    EXPECT_EQ(seccion->textoCuenta(), u"10 campos"_s);
    for (const int i : {3, 6, 8}) {
        aLaVista(seccion->tarjeta(c->_actual().secciones.last().elementos.at(i).id));
        captura(u"tipos_"_s + QString::number(i));
    }
    // El fondo del bloque informativo, elegido entre sus muestras.
    TarjetaElemento* bloque = seccion->tarjeta(c->_actual().secciones.last().elementos.at(8).id);
    auto* fondos = static_cast<PiezasConstructor::MuestrasColor*>(bloque->muestrasFondo());
    ASSERT_TRUE(fondos);
    aLaVista(fondos);
    ASSERT_NO_FATAL_FAILURE(marcarMuestra(fondos, 2));
    EXPECT_EQ(c->_actual().secciones.last().elementos.at(8).fondoBloque, PaletasConstructor::cabeceras[2]);
    asentar();
    comprobarFotograma(u"fondo_bloque"_s);

    // "Flujo colaborativo" encendido un momento: el campo de texto pasa al receptor y vuelve al emisor con
    // sus fichas.
    clic(pestanas, pestanas->tabRect(0).center());
    asentar();
    OpcionToggle* flujo = c->tabFormulario()->opcionColaborativo();
    aLaVista(flujo);
    ASSERT_FALSE(flujo->activo());
    clic(flujo, QPoint(flujo->width() - 34, 34));
    asentar();
    ASSERT_TRUE(c->_actual().flujoColaborativo);
    clic(pestanas, pestanas->tabRect(1).center());
    asentar();
    TarjetaElemento* deTexto = seccion->tarjeta(texto->idElemento());
    auto* emisor = static_cast<PiezasConstructor::Chip*>(deTexto->chipEmisor());
    auto* receptor = static_cast<PiezasConstructor::Chip*>(deTexto->chipReceptor());
    aLaVista(receptor);
    ASSERT_NO_FATAL_FAILURE(elegirFicha(receptor, emisor));
    EXPECT_EQ(c->_actual().secciones.last().elementos.at(1).rellenaPor, RellenaPor::receptor);
    asentar();
    comprobarFotograma(u"receptor"_s);
    ASSERT_NO_FATAL_FAILURE(elegirFicha(emisor, receptor));
    EXPECT_EQ(c->_actual().secciones.last().elementos.at(1).rellenaPor, RellenaPor::emisor);
    clic(pestanas, pestanas->tabRect(0).center());
    asentar();
    aLaVista(flujo);
    clic(flujo, QPoint(flujo->width() - 34, 34));
    asentar();
    ASSERT_FALSE(c->_actual().flujoColaborativo);

    // "Formulario": el PDF encendido, sus colores, sus textos y un logo.
    TabFormulario* tab = c->tabFormulario();
    OpcionToggle* pdf = tab->opcionPdf();
    aLaVista(pdf);
    if (!pdf->activo()) {
        clic(pdf, QPoint(pdf->width() - 34, 34));
        asentar();
    }
    ASSERT_TRUE(c->_actual().generarPdfAlEnviar);
    EstiloPdfSection* estilo = tab->estiloPdf();
    ASSERT_TRUE(estilo && Recorrido::seVe(estilo));
    const QImage antes = estilo->vista()->grab().toImage();
    aLaVista(estilo->paletaCabecera());
    ASSERT_NO_FATAL_FAILURE(marcarMuestra(estilo->paletaCabecera(), 1));
    ASSERT_NO_FATAL_FAILURE(marcarMuestra(estilo->paletaSeccion(), 2));
    asentar();
    EXPECT_EQ(c->_actual().pdfEstilo.colorCabecera, 0xFF1565C0u);
    EXPECT_EQ(c->_actual().pdfEstilo.colorSeccion, 0xFF2E7D32u);
    aLaVista(estilo->empresaCtrl());
    clic(estilo->empresaCtrl());
    teclear(u"Frio Norte"_s);
    aLaVista(estilo->pieCtrl());
    clic(estilo->pieCtrl());
    teclear(u"Servicio oficial"_s);
    asentar();
    EXPECT_EQ(c->_actual().pdfEstilo.nombreEmpresa, u"Frio Norte"_s);
    aLaVista(estilo->botonAnadirLogo());
    ContestadorLogo contestador(png);
    clic(estilo->botonAnadirLogo());
    ASSERT_TRUE(esperarQue(
        [&] { return contestador.contestado() && !estilo->subiendo() && !estilo->logo().isNull(); }));
    asentar();
    EXPECT_EQ(c->_actual().pdfEstilo.logoPath, u"logos/"_s + EnvioFormulario::tramoRuta(id) + u"/logo.png"_s);
    EXPECT_TRUE(estilo->vista()->conLogo());
    avanzar(300ms);
    EXPECT_NE(estilo->vista()->grab().toImage(), antes) << "la miniatura cambia con el estilo";

    // Guardar.
    aLaVista(c->findChild<QAbstractButton*>(u"botonGuardarFormulario"_s));
    clic(c->findChild<QAbstractButton*>(u"botonGuardarFormulario"_s));
    ASSERT_TRUE(esperarQue([&] { return !c->guardando() && !c->hayCambiosSinGuardar(); }));
    EXPECT_TRUE(conTexto(u"✓ Formulario guardado correctamente"_s));
    const auto fila = BaseDatosPrueba::instancia().consultar(
        "SELECT generar_pdf_al_enviar::text, estructura -> 'pdf_estilo' ->> 'logo_path', "
        "estructura -> 'pdf_estilo' ->> 'nombre_empresa' FROM public.formularios_builder WHERE id = $1",
        {id.toStdString()});
    ASSERT_EQ(fila.size(), 1u);
    EXPECT_EQ(fila[0][0], "true");
    EXPECT_EQ(fila[0][1],
              QString(u"logos/"_s + EnvioFormulario::tramoRuta(id) + u"/logo.png"_s).toStdString());
    EXPECT_EQ(fila[0][2], "Frio Norte");
    aLaVista(estilo->vista());
    avanzar(300ms);
    asentar();
    comprobarFotograma(u"estilo"_s);
    captura(u"estilo"_s);
}

} // namespace ConstructorCamposRecorridoTest
