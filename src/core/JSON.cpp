/*
 * Reads JSON text leniently into ValeurJson trees and writes such trees back as compact JSON.
 * Reading goes down recursively from AnalyserJson: a Lecteur moves one position through the text,
 * each reader taking up where the previous one stopped. Failures add lines to ErreursAnalyseJson,
 * and the caller still gets what was read before them. AnalyserJson clears that shared text first,
 * so LireErreursJson tells of the last reading alone and is to be called before the next one.
 * Writing keeps no state: Ecrire appends to one string as it walks the value.
 */
#include "core/JSON.h"

namespace JSON {

namespace {

// One text for the whole program, without a lock: two readings must not run at the same time in
// different threads.
QString ErreursAnalyseJson;

const QString kFinDeLigne = QStringLiteral("\r\n");
// Descriptions of the failures, in the words of the platform.
const QString kTypeIncompatible = QStringLiteral("Type incompatible");
const QString kDepassement = QStringLiteral("Dépassement de capacité");
const QString kCleRepetee = QStringLiteral("Cette clé est déjà associée à un élément de cette collection");

// Deeper nesting than any reply the program reads; it stops the reading
// before the call stack runs out.
constexpr int kProfondeurMax = 1000;

// What a reader hands to the list around it: a value to add, a failure (echec not empty, nothing
// to add), or a misspelt word whose message is already recorded. The array looks at motInvalide;
// the object ignores it and reads on.
struct ValeurLue {
  ValeurJson valeur;
  // A value that cannot be converted: its description.
  QString echec;
  // A misspelt true, false or null: the value stands, the list ends.
  bool motInvalide = false;

  static ValeurLue Lue(const ValeurJson& valeur) { return {valeur, QString(), false}; }
  static ValeurLue Echec(const QString& description) { return {ValeurJson(), description, false}; }
  static ValeurLue MotInvalide(const ValeurJson& valeur) { return {valeur, QString(), true}; }
};

class Lecteur {
 public:
  explicit Lecteur(const QString& texte) : m_texte(texte) {}

  // After blanks and comments the text must start with an object or an array; a bare 12 is
  // refused. Reading stops at the closing character of that first value, and what follows it is
  // left unread without a message.
  ValeurJson Analyser() {
    SauterBlancsJson();
    if (Car() == u'{') return Imbrique([this] { return AnalyserObjetJson(); });
    if (Car() == u'[') return Imbrique([this] { return AnalyserTableauJson(); });
    ErreursAnalyseJson = QStringLiteral("Invalid JSON");
    return ValeurJson();
  }

 private:
  bool Fin() const { return m_position >= m_texte.size(); }
  // A null character at the end of the text, so that callers compare it with the character they
  // expect without testing Fin first.
  QChar Car() const { return Fin() ? QChar() : m_texte[m_position]; }
  QStringView Depuis(qsizetype longueur = -1) const {
    return Fin() ? QStringView() : QStringView(m_texte).mid(m_position, longueur);
  }
  // Counted from 1 for the messages, while m_position counts from 0.
  QString Position() const { return QString::number(m_position + 1); }
  static void Erreur(const QString& ligne) { ErreursAnalyseJson += ligne + kFinDeLigne; }

  template <typename Lire>
  ValeurJson Imbrique(Lire lire) {
    // The outermost list counts as level 1, so 1000 levels are read and the 1001st is refused.
    if (m_profondeur >= kProfondeurMax) {
      Erreur(QStringLiteral("Imbrication trop profonde à la position ") + Position());
      // Makes every list still open stop at its next test instead of reading on from the middle of
      // the refused one.
      m_abandon = true;
      return ValeurJson();
    }
    ++m_profondeur;
    ValeurJson valeur = lire();
    --m_profondeur;
    return valeur;
  }

  void SauterBlancsJson() {
    bool commence = false, dedans = false, bloc = false;
    for (; !Fin(); ++m_position) {
      const QChar c = m_texte[m_position];
      if (c == u'\r' || c == u'\n') {
        if (!bloc) commence = dedans = false;
      } else if (c == u'\t' || c == u' ' || c == u'(' || c == u')') {
      } else if (c == u'/') {
        if (!bloc) {
          if (commence) {
            commence = false;
            dedans = true;
          } else {
            commence = true;
            dedans = bloc = false;
          }
        } else if (commence) {
          commence = dedans = bloc = false;
        }
      } else if (c == u'*') {
        if (commence) {
          commence = false;
          dedans = bloc = true;
        } else {
          commence = true;
        }
      } else if (!dedans) {
        return;
      }
    }
  }

  // The loop shared by objects and arrays, from the opening character to the
  // closing one: a comma between members is optional; lireMembre returns
  // false to end the reading.
  template <typename LireMembre>
  void LireMembres(QChar fermant, const QString& manquant, LireMembre lireMembre) {
    // Steps over the opening character, on which the caller stands. As the comma is optional, [1
    // 2] gives the same list as [1,2]: after 1 the blank is skipped and 2 is read as the next
    // member.
    ++m_position;
    for (;;) {
      SauterBlancsJson();
      if (Car() == fermant) {
        ++m_position;
        return;
      }
      if (Car() == u',') {
        ++m_position;
        SauterBlancsJson();
      } else if (Fin()) {
        // The message quotes the last 20 characters of the whole text. The members already read
        // stay in the list.
        Erreur(manquant + QStringView(m_texte).right(20));
        return;
      }
      if (!lireMembre()) return;
    }
  }

  ValeurJson AnalyserObjetJson() {
    auto dictionnaire = std::make_shared<DictionnaireJson>();
    LireMembres(u'}', QStringLiteral("Missing '}': "), [&] {
      const QString cle = AnalyserCleJson();
      const ValeurLue lue = AnalyserValeurJson();
      // Tested before adding: the value is only the empty one of a refused level, and a further
      // message would hide the real cause.
      if (m_abandon) return false;
      QString echec = lue.echec;
      if (echec.isEmpty() && !dictionnaire->Ajouter(cle, lue.valeur)) echec = kCleRepetee;
      if (echec.isEmpty()) return true;
      Erreur(echec + QStringLiteral(": ") + cle);
      return false;
    });
    return ValeurJson(dictionnaire);
  }

  // A misspelt Boolean or null ends the array once its value is added.
  ValeurJson AnalyserTableauJson() {
    auto liste = std::make_shared<ListeJson>();
    LireMembres(u']', QStringLiteral("Missing ']': "), [&] {
      const ValeurLue lue = AnalyserValeurJson();
      if (m_abandon) return false;
      if (!lue.echec.isEmpty()) {
        // A failure here comes from Convertir, once the position has passed the collected
        // characters: the message shows the 20 characters after the number, not the number.
        Erreur(lue.echec + QStringLiteral(": ") + Depuis(20));
        return false;
      }
      liste->Ajouter(lue.valeur);
      return !lue.motInvalide;
    });
    return ValeurJson(liste);
  }

  // The first character alone chooses the reader. One that starts nothing known, such as the T of
  // True, goes to the number reader, which collects nothing and hands Convertir an empty text.
  ValeurLue AnalyserValeurJson() {
    SauterBlancsJson();
    const QChar c = Car();
    if (c == u'{') return ValeurLue::Lue(Imbrique([this] { return AnalyserObjetJson(); }));
    if (c == u'[') return ValeurLue::Lue(Imbrique([this] { return AnalyserTableauJson(); }));
    if (c == u'"' || c == u'\'') return ValeurLue::Lue(ValeurJson(AnalyserChaineJson()));
    if (c == u't' || c == u'f') return AnalyserBooleenJson();
    if (c == u'n') return AnalyserNullJson();
    return AnalyserNombreJson();
  }

  QString AnalyserChaineJson() {
    SauterBlancsJson();
    // The string ends at the same kind of quote that opened it; the other kind is an ordinary
    // character inside.
    const QChar guillemet = Car();
    ++m_position;
    QString chaine;
    while (!Fin()) {
      const QChar c = m_texte[m_position];
      if (c == guillemet) {
        ++m_position;
        return chaine;
      }
      if (c != u'\\') {
        chaine += c;
        ++m_position;
        continue;
      }
      ++m_position;
      LireEchappement(chaine);
    }
    // The text ended before the closing quote: the part read is kept without a message here, and
    // the enclosing list then reports its missing closing character.
    return chaine;
  }

  // After a backslash. An unknown escape leaves the position on its
  // character, which is then read as an ordinary one.
  void LireEchappement(QString& chaine) {
    const QChar c = Car();
    switch (c.unicode()) {
      case u'"': case u'\\': case u'/': case u'\'': chaine += c; break;
      case u'b': chaine += QChar(8); break;
      case u'f': chaine += QChar(12); break;
      case u'n': chaine += u'\n'; break;
      case u'r': chaine += u'\r'; break;
      case u't': chaine += u'\t'; break;
      case u'u': {
        ++m_position;
        chaine += QChar(ChiffresHexadecimaux(Depuis(4)));
        // May go past the end of a cut text, which is why Fin tests with >= and not ==.
        m_position += 4;
        return;
      }
      default: return;
    }
    ++m_position;
  }

  // The value of the leading hexadecimal digits; 0 when there are none.
  static char16_t ChiffresHexadecimaux(QStringView texte) {
    // Sixteen bits are enough, since the caller passes at most four digits (ffff is 65535).
    char16_t valeur = 0;
    for (QChar c : texte) {
      const int chiffre = QStringView(u"0123456789abcdef").indexOf(c.toLower());
      if (chiffre < 0) break;
      valeur = char16_t(valeur * 16 + chiffre);
    }
    return valeur;
  }

  ValeurLue AnalyserNombreJson() {
    SauterBlancsJson();
    QString collecte;
    for (; !Fin(); ++m_position) {
      const QChar c = m_texte[m_position];
      // Signs, points and exponents are collected in whatever order they come: 1-2 is taken whole,
      // and it is Decimal::Lire that judges it.
      if (!QStringView(u"+-0123456789.eE").contains(c)) return Convertir(collecte);
      collecte += c;
    }
    // A text cut in the middle of a number keeps the digits it holds.
    if (collecte.isEmpty()) return ValeurLue::Lue(ValeurJson());
    return Convertir(collecte);
  }

  static ValeurLue Convertir(const QString& texte) {
    const std::optional<Decimal> lu = Decimal::Lire(texte);
    if (!lu) return ValeurLue::Echec(kTypeIncompatible);
    // A number can be well formed and still not fit the 96-bit decimal format, hence a message of
    // its own.
    const std::optional<Decimal> nombre = lu->AuFormatDecimal96();
    if (!nombre) return ValeurLue::Echec(kDepassement);
    return ValeurLue::Lue(ValeurJson(*nombre));
  }

  ValeurLue AnalyserBooleenJson() {
    SauterBlancsJson();
    if (Depuis(4) == u"true") {
      m_position += 4;
      return ValeurLue::Lue(ValeurJson(true));
    }
    if (Depuis(5) == u"false") {
      m_position += 5;
      return ValeurLue::Lue(ValeurJson(false));
    }
    Erreur(QStringLiteral("Invalid Boolean at position ") + Position() + QStringLiteral(" : ") + Depuis());
    return ValeurLue::MotInvalide(ValeurJson(false));
  }

  ValeurLue AnalyserNullJson() {
    SauterBlancsJson();
    if (Depuis(4) == u"null") {
      m_position += 4;
      return ValeurLue::Lue(ValeurJson::Nul());
    }
    Erreur(QStringLiteral("Invalid null Value at position ") + Position() + QStringLiteral(" : ") + Depuis());
    return ValeurLue::MotInvalide(ValeurJson());
  }

  // Blanks, tabs and line breaks never reach a key, even inside quotes;
  // escapes are decoded as in a value, so an escaped quote or blank stays.
  QString AnalyserCleJson() {
    SauterBlancsJson();
    bool entreGuillemets = false, entreApostrophes = false;
    QString cle;
    while (!Fin()) {
      const QChar c = m_texte[m_position];
      if (c == u'"' || c == u'\'') {
        bool& drapeau = c == u'"' ? entreGuillemets : entreApostrophes;
        drapeau = !drapeau;
        ++m_position;
        // An opening quote only sets its flag; the code below runs for a closing one, after which
        // a colon must come.
        if (drapeau) continue;
        SauterBlancsJson();
        if (Car() != u':') {
          Erreur(QStringLiteral("Invalid Key at position ") + Position() + QStringLiteral(" : ") + cle);
          return cle;
        }
      } else if (c == u'\\' && (entreGuillemets || entreApostrophes)) {
        ++m_position;
        LireEchappement(cle);
      } else if (c == u':') {
        ++m_position;
        // A colon ends the key only outside quotes: "a:b":1 has the key a:b.
        if (!entreGuillemets && !entreApostrophes) return cle;
        cle += c;
      } else {
        if (c != u'\r' && c != u'\n' && c != u'\t' && c != u' ') cle += c;
        ++m_position;
      }
    }
    return cle;
  }

  // Not a copy: the text must outlive the reader, as it does in AnalyserJson.
  const QString& m_texte;
  qsizetype m_position = 0;
  int m_profondeur = 0;
  bool m_abandon = false;
};

}  // namespace

ValeurJson AnalyserJson(const QString& texte) {
  ErreursAnalyseJson.clear();
  return Lecteur(texte).Analyser();
}

QString LireErreursJson() { return ErreursAnalyseJson; }

}  // namespace JSON

namespace JSON {
namespace {

void EcrireTexte(const QString& texte, QString& sortie) {
  sortie += u'"';
  for (const QChar c : texte) {
    switch (c.unicode()) {
      case u'"': sortie += QLatin1String("\\\""); break;
      case u'\\': sortie += QLatin1String("\\\\"); break;
      case u'\b': sortie += QLatin1String("\\b"); break;
      case u'\f': sortie += QLatin1String("\\f"); break;
      case u'\n': sortie += QLatin1String("\\n"); break;
      case u'\r': sortie += QLatin1String("\\r"); break;
      case u'\t': sortie += QLatin1String("\\t"); break;
      default:
        if (c.unicode() < 0x20)
          sortie += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
          sortie += c;
    }
  }
  sortie += u'"';
}

// Calls itself for each member, with no depth limit like that of the reading, so a value must not
// contain itself. Empty and null values are both written null and cannot be told apart when read
// back.
void Ecrire(const ValeurJson& valeur, QString& sortie) {
  switch (valeur.Type()) {
    case ValeurJson::Genre::Vide:
    case ValeurJson::Genre::Nul: sortie += QLatin1String("null"); break;
    case ValeurJson::Genre::Booleen: sortie += valeur.Booleen() ? QLatin1String("true") : QLatin1String("false"); break;
    // The point is given explicitly, as JSON accepts no other decimal separator.
    case ValeurJson::Genre::Nombre: sortie += valeur.Nombre().Texte(u'.'); break;
    case ValeurJson::Genre::Texte: EcrireTexte(valeur.Texte(), sortie); break;
    case ValeurJson::Genre::Dictionnaire: {
      const auto dictionnaire = valeur.Dictionnaire();
      sortie += u'{';
      // Cles and Valeurs are walked with one index: entry i of one must belong to entry i of the
      // other.
      for (qsizetype i = 0; i < dictionnaire->Nombre(); ++i) {
        if (i > 0) sortie += u',';
        EcrireTexte(dictionnaire->Cles().at(i), sortie);
        sortie += u':';
        Ecrire(dictionnaire->Valeurs().at(i), sortie);
      }
      sortie += u'}';
      break;
    }
    case ValeurJson::Genre::Liste: {
      const auto liste = valeur.Liste();
      sortie += u'[';
      for (qsizetype i = 0; i < liste->Nombre(); ++i) {
        if (i > 0) sortie += u',';
        Ecrire(liste->Element(i), sortie);
      }
      sortie += u']';
      break;
    }
  }
}

}  // namespace

QString EcrireJson(const ValeurJson& valeur) {
  QString sortie;
  Ecrire(valeur, sortie);
  return sortie;
}

}  // namespace JSON
