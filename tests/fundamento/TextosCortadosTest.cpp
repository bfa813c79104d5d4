// La comprobación de textos cortados que hacen las pruebas de widgets y los recorridos: encuentra lo que no
// cabe y deja lo acortado a propósito.
#include "TextosCortados.h"
#include "UtilWidgets.h"

#include "Kit/Marco/EtiquetaAcortada.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace {

TEST(TextosCortados, EncuentraLoQueNoCabeConSuRutaYDejaLoAcortadoAProposito)
{
    QWidget ventana;
    ventana.setObjectName(u"ventana"_s);
    ventana.setFixedSize(120, 400);
    const QString largo = u"Consigna de aspiración del compresor"_s;
    // A widget and whether the search must report it. The position in the list gives each one its
    // name and its row.
    struct Caso
    {
        QWidget* widget;
        bool cortado;
    };
    auto* etiqueta = new QLabel(largo, &ventana);
    auto* cabe = new QLabel(u"Sí"_s, &ventana);
    // Already shortened to 100 px with an ellipsis, so it fits in the 110 px given below and must
    // not be reported.
    auto* puntos = new QLabel(etiqueta->fontMetrics().elidedText(largo, Qt::ElideRight, 100), &ventana);
    auto* acortada = new EtiquetaAcortada(largo, &ventana);
    // Word wrap solves the width, but three copies of the text need more lines than a height of 24
    // can show: it is cut vertically.
    auto* partida = new QLabel(largo + u" "_s + largo + u" "_s + largo, &ventana);
    partida->setWordWrap(true);
    auto* boton = new QPushButton(largo, &ventana);
    // The same long text counts as cut when it is the placeholder, and not when it is typed
    // content, which the user can scroll through.
    auto* pista = new QLineEdit(&ventana);
    pista->setPlaceholderText(largo);
    auto* tecleado = new QLineEdit(largo, &ventana);
    auto* oculta = new QLabel(largo, &ventana);
    const QList<Caso> casos{{etiqueta, true},  {cabe, false},     {puntos, false},
                            {acortada, false}, {partida, true},   {boton, true},
                            {pista, true},     {tecleado, false}, {oculta, false}};
    int y = 0;
    for (qsizetype i = 0; i < casos.size(); ++i) {
        casos[i].widget->setObjectName(u"c%1"_s.arg(i));
        // There is no layout, so these sizes stay fixed: rows of 24 every 30, the ninth ending at
        // 264, within the 400 of the window.
        casos[i].widget->setGeometry(0, y, 110, 24);
        y += 30;
    }
    UtilWidgets::mostrar(&ventana);
    oculta->hide();
    const QStringList cortados = TextosCortados::buscar(&ventana);
    for (qsizetype i = 0; i < casos.size(); ++i) {
        // Each finding starts with the path of the widget, its class and its name. Including the
        // opening « closes the number, so c1 could not match a c10.
        const QString ruta = u"QWidget#ventana/"_s +
                             QString::fromLatin1(casos[i].widget->metaObject()->className()) +
                             u"#c%1 «"_s.arg(i);
        const bool encontrado = std::any_of(cortados.begin(), cortados.end(),
                                            [&](const QString& l) { return l.startsWith(ruta); });
        // Compares in both directions: a cut text that is missed fails, and so does a reported one
        // that was fine.
        EXPECT_EQ(encontrado, casos[i].cortado) << ruta.toStdString() << "\n"
                                                << cortados.join(u'\n').toStdString();
    }
}

} // namespace
