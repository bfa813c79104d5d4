"""La referencia: openpyxl en modo de solo lectura recorre cada celda del libro (el valor de cada una, como el
lector propio) cinco veces; imprime la mediana en milisegundos."""
import statistics
import sys
import time

import openpyxl


def leer(ruta):
    libro = openpyxl.load_workbook(ruta, read_only=True, data_only=True)
    suma = 0
    for hoja in libro.worksheets:
        for fila in hoja.iter_rows(values_only=True):
            for v in fila:
                if isinstance(v, (int, float)):
                    suma += int(v)
                elif v is not None:
                    suma += len(str(v))
    libro.close()
    return suma


tiempos = []
for _ in range(int(sys.argv[2]) if len(sys.argv) > 2 else 5):
    t = time.perf_counter()
    leer(sys.argv[1])
    tiempos.append((time.perf_counter() - t) * 1000)
print(f"{statistics.median(tiempos):.1f}")
