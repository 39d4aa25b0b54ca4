#include "mail/FormMessagerie.h"

FormMessagerie::FormMessagerie(QWidget* parent) : QWidget(parent) { setWindowTitle(QStringLiteral("Messagerie")); }

void FormMessagerie::ChargerListe(int) {}
