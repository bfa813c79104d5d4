#include "main.h"

#include "Plataforma/Fuentes/Fuentes.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include <vector>

using namespace Qt::StringLiterals;

extern "C" int velmoraMain(int argc, char** argv)
{
    // QApplication espera la ruta del programa como primer argumento.
    static char nombrePrograma[] = "Velmora";
    std::vector<char*> argumentos;
    argumentos.reserve(static_cast<size_t>(argc) + 2);
    argumentos.push_back(nombrePrograma);
    for (int i = 0; i < argc; ++i)
        argumentos.push_back(argv[i]);
    argumentos.push_back(nullptr);
    int cuenta = static_cast<int>(argumentos.size()) - 1;

    // Cada componente registra en su categoría; la línea lleva su nombre entre corchetes.
    qSetMessagePattern(u"%{if-category}[%{category}] %{endif}%{message}"_s);

    QApplication aplicacion(cuenta, argumentos.data());
    QApplication::setApplicationName(u"Velmora"_s);
    QApplication::setApplicationVersion(QString::fromUtf8(VELMORA_VERSION_PRODUCTO));
    Fuentes::registrar();

    QWidget ventana;
    ventana.setWindowTitle(u"Velmora Technology"_s);
    auto* disposicion = new QVBoxLayout(&ventana);
    auto* marcador = new QLabel(u"Velmora Technology"_s, &ventana);
    marcador->setAlignment(Qt::AlignCenter);
    disposicion->addWidget(marcador);
    ventana.resize(900, 700);
    ventana.show();

    return aplicacion.exec();
}
