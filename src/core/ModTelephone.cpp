#include "core/ModTelephone.h"

namespace {

QString FormeExport(QString numero) {
  if (numero.startsWith(QStringLiteral("00"))) {
    static const std::pair<const char*, const char*> prefixes[] = {
        {"00330", "0"},        {"0033", "0"},         {"0034", "+34(0)"},    {"0032", "+32(0)"},
        {"0041", "+41(0)"},    {"0044", "+44(0)"},    {"0049", "+49(0)"},    {"0086", "+86(0)"},
        {"00212", "+212(0)"},  {"00213", "+213(0)"},  {"00216", "+216(0)"},  {"00352", "+352(0)"},
    };
    for (const auto& [prefixe, remplacement] : prefixes)
      numero.replace(QString::fromLatin1(prefixe), QString::fromLatin1(remplacement));
  }
  if (numero.size() == 10) {
    QString paires;
    for (int i = 0; i < 10; i += 2) {
      if (i) paires += u' ';
      paires += numero.mid(i, 2);
    }
    return paires;
  }
  return numero;
}

}  // namespace

QString FormaterNumero(const QString& numero, int mode, int /*option*/) {
  if (mode == 5) return FormeExport(numero);
  return numero;
}
