/*
 * Rewrites a query or a condition from an older SQL dialect into SQLite's, listing the values to
 * bind apart from the text. Decouper cuts the text into tokens; Traducteur turns them into pieces,
 * pairs the parentheses, then renders the pieces from the innermost group outwards, translating
 * functions, top n, date arithmetic and & at each level. These steps must run in that order, since
 * pairs are indices into the finished list of pieces. The first construction without a translation
 * is recorded, and no text is returned then.
 */
#include "core/DialecteRequete.h"

#include "core/Dates.h"
#include "core/Horloge.h"
#include "core/TraitementChaines.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>

namespace DialecteRequete {

namespace {

using Genre = Jeton::Genre;

bool EstDebutMot(QChar c) { return c.isLetter() || c == u'_'; }
bool EstSuiteMot(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; }

// The end of a quoted text opened at debut by the character fin, a doubled
// one standing for itself; the end of the text when it is not closed.
qsizetype FinCitation(const QString& t, qsizetype debut, QChar fin) {
  qsizetype i = debut + 1;
  while (i < t.size()) {
    if (t[i] == fin) {
      if (i + 1 < t.size() && t[i + 1] == fin) {
        i += 2;
        continue;
      }
      return i + 1;
    }
    ++i;
  }
  return t.size();
}

}  // namespace

std::vector<Jeton> Decouper(const QString& t) {
  std::vector<Jeton> jetons;
  qsizetype i = 0;
  const qsizetype n = t.size();
  // Cuts [i, fin) and moves i to fin, so each character falls in exactly one token and the tokens
  // joined give the input back. fin must lie beyond i, or the loop would not end.
  auto ajouter = [&](Genre genre, qsizetype fin) {
    jetons.push_back({genre, t.mid(i, fin - i)});
    i = fin;
  };
  while (i < n) {
    const QChar c = t[i];
    const QChar suivant = i + 1 < n ? t[i + 1] : QChar();
    if (c.isSpace()) {
      qsizetype f = i;
      while (f < n && t[f].isSpace()) ++f;
      ajouter(Genre::Blanc, f);
    } else if (c == u'-' && suivant == u'-') {
      // The line break stays out of the comment and starts the next blank token.
      qsizetype f = t.indexOf(u'\n', i);
      ajouter(Genre::Commentaire, f < 0 ? n : f);
    } else if (c == u'/' && suivant == u'*') {
      const qsizetype f = t.indexOf(QStringLiteral("*/"), i + 2);
      ajouter(Genre::Commentaire, f < 0 ? n : f + 2);
    } else if (c == u'\'') {
      ajouter(Genre::Chaine, FinCitation(t, i, u'\''));
    } else if (c == u'"') {
      ajouter(Genre::Guillemets, FinCitation(t, i, u'"'));
    } else if (c == u'`') {
      ajouter(Genre::Mot, FinCitation(t, i, u'`'));
    } else if (c == u'[') {
      // An unclosed bracket is cut as a lone symbol and the text after it is still cut normally,
      // whereas an unclosed quote runs to the end of the text.
      const qsizetype f = t.indexOf(u']', i);
      ajouter(f < 0 ? Genre::Symbole : Genre::Crochets, f < 0 ? i + 1 : f + 1);
    } else if (c == u'#') {
      // A date of the old dialect lies on one line between two signs.
      qsizetype f = i + 1;
      while (f < n && t[f] != u'#' && t[f] != u'\n' && t[f] != u'\'') ++f;
      // With no second # on the line, or an apostrophe before it, only the sign itself is taken,
      // as a symbol.
      ajouter(f < n && t[f] == u'#' ? Genre::Diese : Genre::Symbole, f < n && t[f] == u'#' ? f + 1 : i + 1);
    } else if (c.isDigit() || (c == u'.' && suivant.isDigit())) {
      qsizetype f = i;
      // Letters are taken along, so 0x1F is one token. A sign belongs to the number only right
      // after an e, as in 1e-5; in 0x1E-5 the E is a digit and the minus stays an operator.
      while (f < n && (t[f].isLetterOrNumber() || t[f] == u'.' || t[f] == u'_' ||
                       ((t[f] == u'+' || t[f] == u'-') && (t[f - 1] == u'e' || t[f - 1] == u'E') &&
                        !t.mid(i, 2).startsWith(QStringLiteral("0x"), Qt::CaseInsensitive))))
        ++f;
      ajouter(Genre::Nombre, f);
    } else if (EstDebutMot(c)) {
      qsizetype f = i;
      while (f < n && EstSuiteMot(t[f])) ++f;
      ajouter(Genre::Mot, f);
    } else if (c == u'?' || ((c == u':' || c == u'@' || c == u'$') && EstDebutMot(suivant))) {
      // Takes the number or name after the sign, so ?1 and :nom are each one token.
      qsizetype f = i + 1;
      while (f < n && EstSuiteMot(t[f])) ++f;
      ajouter(Genre::Variable, f);
    } else {
      static const QStringList kDoubles = {QStringLiteral("<="), QStringLiteral(">="), QStringLiteral("<>"),
                                           QStringLiteral("!="), QStringLiteral("=="), QStringLiteral("||"),
                                           QStringLiteral("<<"), QStringLiteral(">>")};
      // Double operators are cut whole because EstComparaison compares the full text of a piece:
      // <= must not arrive as < and =.
      ajouter(Genre::Symbole, kDoubles.contains(t.mid(i, 2)) ? i + 2 : i + 1);
    }
  }
  return jetons;
}

// Tells whether nothing to execute is left; an empty text and stray semicolons count as nothing.
bool SeulementBlancs(const QString& reste) {
  for (const Jeton& j : Decouper(reste))
    if (j.genre != Genre::Blanc && j.genre != Genre::Commentaire && j.texte != u";") return false;
  return true;
}

namespace {

// A piece of the text being rewritten.
struct Morceau {
  QString texte;
  Genre genre;
  bool estDate = false;  // a date value: a translated #m/d/y#, now, a date parameter
  bool estNom = false;   // a name, possibly qualified (table.column)
  bool concatene = false;  // a chain of & already translated
  bool estBlanc() const { return genre == Genre::Blanc || genre == Genre::Commentaire; }
  // Quoted names keep their quotes here, so a column written [top] or [left] is not taken for the
  // keyword or the function.
  QString mot() const { return genre == Genre::Mot ? texte.toLower() : QString(); }
};

QString Litteral(const QString& texte) { return u'\'' + QString(texte).replace(u'\'', QStringLiteral("''")) + u'\''; }

// jeton must not be empty. The last character is dropped only if it is the opening quote again, so
// a text left unclosed keeps its end; 'l''an' gives l'an.
QString ContenuCite(const QString& jeton) {
  const QChar guillemet = jeton.front();
  QString contenu = jeton.mid(1, jeton.size() >= 2 && jeton.back() == guillemet ? jeton.size() - 2 : -1);
  return contenu.replace(QString(2, guillemet), QString(guillemet));
}

// A pattern of the old dialect in SQLite's: * and ? become % and _, and
// a typed %, _ or \ stands for itself.
QString MotifLike(const QString& motif) {
  QString sortie;
  for (const QChar c : motif) {
    // For example 50%* becomes 50\%%: the typed percent is escaped and the star becomes the
    // wildcard. The backslashes have this meaning only under the ESCAPE clause that Chaine adds.
    if (c == u'%' || c == u'_' || c == u'\\') sortie += u'\\' + QString(c);
    else if (c == u'*') sortie += u'%';
    else if (c == u'?') sortie += u'_';
    else sortie += c;
  }
  return sortie;
}

// The form with slashes is month first, so 3/7/2024 is 7 March. Both patterns number hour, minute
// and second as groups 4 to 6, which lets the code after the branch serve both; a group that is
// absent reads as empty text, hence 0.
std::optional<QString> DateAncienne(const QString& contenu) {
  static const QRegularExpression kAmericaine(QStringLiteral(
      "^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{2}|\\d{4})(?:\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?\\s*([AaPp][Mm])?)?\\s*$"));
  static const QRegularExpression kIso(
      QStringLiteral("^\\s*(\\d{4})-(\\d{1,2})-(\\d{1,2})(?:[ T](\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?\\s*$"));
  int annee = 0, mois = 0, jour = 0;
  QRegularExpressionMatch m = kAmericaine.match(contenu);
  if (m.hasMatch()) {
    mois = m.captured(1).toInt();
    jour = m.captured(2).toInt();
    annee = m.captured(3).toInt();
    // Same limit as for typed dates: 29 is 2029 and 30 is 1930.
    if (m.captured(3).size() == 2) annee += annee < 30 ? 2000 : 1900;
  } else {
    m = kIso.match(contenu);
    if (!m.hasMatch()) return std::nullopt;
    annee = m.captured(1).toInt();
    mois = m.captured(2).toInt();
    jour = m.captured(3).toInt();
  }
  const QDate date(annee, mois, jour);
  int heure = m.captured(4).toInt();
  const QString apm = m.captured(7).toUpper();
  // On the twelve-hour clock 3 PM becomes 15, 12 PM stays 12 and 12 AM becomes 0.
  if (apm == u"PM" && heure < 12) heure += 12;
  if (apm == u"AM" && heure == 12) heure = 0;
  const QTime heureDuJour(heure, m.captured(5).toInt(), m.captured(6).toInt());
  if (!date.isValid() || !heureDuJour.isValid()) return std::nullopt;
  return Horloge::TexteBase(QDateTime(date, heureDuJour));
}

// Serves one text only, as pieces, values and the first refusal pile up in its members. It holds a
// reference to the settings, which must outlive it.
class Traducteur {
 public:
  Traducteur(const Reglages& reglages) : m_reglages(reglages) {}

  Traduction Traduire(const QString& texte) {
    const std::vector<Jeton> jetons = Decouper(texte);
    // Jeton1 takes i by reference: for now() and date() it moves i to the closing parenthesis, so
    // that the loop resumes after the call.
    for (size_t i = 0; i < jetons.size(); ++i) Jeton1(jetons, i);
    Traduction traduction;
    if (!m_refus) Apparier();
    // Must be tested before Rendre, which calls itself for each nested group: the depth checked by
    // Apparier is what bounds that recursion.
    if (m_tropComplexe) {
      traduction.tropComplexe = true;
      return traduction;
    }
    if (!m_refus) {
      std::vector<Morceau> rendu = Rendre(0, m_morceaux.size(), 0);
      for (const Morceau& m : rendu) traduction.texte += m.texte;
    }
    traduction.valeurs = m_valeurs;
    traduction.limite = m_limite;
    traduction.constructionRefusee = m_refus;
    traduction.parametreInvalide = m_parametreInvalide;
    return traduction;
  }

 private:
  bool EnCondition() const { return m_reglages.usage == Usage::Condition; }

  // Returns the numbered placeholder of the value just stored, ?1 for the first. The number lets a
  // piece appear twice in the result: the translation of right repeats its first argument, and
  // both copies read the same value.
  QString Lier(const QVariant& valeur) {
    m_valeurs << valeur;
    return u'?' + QString::number(m_valeurs.size());
  }

  void Refuser(const QString& construction) {
    // Later refusals are ignored, so the construction reported is the first one met.
    if (!m_refus) m_refus = construction;
  }

  // The typed parameter as a date text of the base, when it reads as one.
  std::optional<QString> ParamDate() const {
    if (!TraitementChaines::EstUneDate(m_reglages.param)) return std::nullopt;
    return Dates::DateSQL(m_reglages.param.trimmed());
  }

  // Tries the most specific reading first. Past the date test, "12" gives an integer, "1,5" the
  // real 1.5, and any other text is returned as typed, outer blanks included.
  QVariant ParamNu() const {
    const QString p = m_reglages.param.trimmed();
    if (const std::optional<QString> date = ParamDate()) return *date;
    bool ok = false;
    const qlonglong entier = p.toLongLong(&ok);
    if (ok) return entier;
    const double reel = QString(p).replace(u',', u'.').toDouble(&ok);
    if (ok && !p.isEmpty()) return reel;
    return m_reglages.param;
  }

  QString Maintenant(bool jourSeul) {
    const QDateTime instant = Horloge::Maintenant();
    const QString texte = jourSeul ? Dates::DateSQL(instant.date()) : Horloge::TexteBase(instant);
    // A condition comes back without bound values: the instant is written into its text here, and
    // Diese and Mot leave the word parametre as it stands.
    return EnCondition() ? Litteral(texte) : Lier(texte);
  }

  // The nearest token before (pas -1) or after (pas 1) that is neither blank nor comment, or
  // nullptr. The index is signed so that the backward walk can end below 0.
  static const Jeton* Significatif(const std::vector<Jeton>& jetons, size_t i, int pas) {
    for (qsizetype k = qsizetype(i) + pas; k >= 0 && k < qsizetype(jetons.size()); k += pas)
      if (jetons[k].genre != Genre::Blanc && jetons[k].genre != Genre::Commentaire) return &jetons[k];
    return nullptr;
  }
  static size_t IndexSignificatif(const std::vector<Jeton>& jetons, size_t i) {
    for (size_t k = i + 1; k < jetons.size(); ++k)
      if (jetons[k].genre != Genre::Blanc && jetons[k].genre != Genre::Commentaire) return k;
    return jetons.size();
  }

  void Ajouter(const QString& texte, Genre genre, bool estDate = false, bool estNom = false) {
    m_morceaux.push_back({texte, genre, estDate, estNom});
  }

  void Chaine(const std::vector<Jeton>& jetons, size_t i, const QString& contenu, const QString& original) {
    // Whole word and exact case: parametres and Parametre are left alone.
    static const QRegularExpression kMot(QStringLiteral("\\bparametre\\b"));
    const Jeton* avant = Significatif(jetons, i, -1);
    const Jeton* apres = Significatif(jetons, i, 1);
    const bool enLike = avant && avant->genre == Genre::Mot && avant->texte.compare(u"like", Qt::CaseInsensitive) == 0;
    const bool echappementPropre =
        apres && apres->genre == Genre::Mot && apres->texte.compare(u"escape", Qt::CaseInsensitive) == 0;
    // A pattern followed by its own ESCAPE clause is not translated, as its wildcards already
    // follow SQLite's rules and a second clause would not parse.
    const bool avecMotif = enLike && !echappementPropre;
    const bool avecParametre = m_reglages.usage == Usage::Execution && contenu.contains(kMot);
    if (!avecParametre) {
      if (avecMotif && (contenu.contains(u'*') || contenu.contains(u'?'))) {
        // MotifLike would let # and [ through as plain characters, so a pattern that mixes them
        // with * or ? is refused.
        if (contenu.contains(u'#') || contenu.contains(u'[')) return Refuser(original);
        return Ajouter(Litteral(MotifLike(contenu)) + QStringLiteral(" ESCAPE '\\'"), Genre::Chaine);
      }
      return Ajouter(original, Genre::Chaine);
    }
    // 'pre parametre post' becomes ('pre' || ?n || 'post'), the value bound.
    const QString valeur = ParamNu().toString();
    QString expression = QStringLiteral("(");
    qsizetype debut = 0;
    for (QRegularExpressionMatchIterator it = kMot.globalMatch(contenu); it.hasNext();) {
      const QRegularExpressionMatch m = it.next();
      const QString avantMot = contenu.mid(debut, m.capturedStart() - debut);
      // After LIKE, '*parametre*' becomes ('%' || ?1 || '%') ESCAPE '\'. The typed value is
      // translated too: a * in it is a wildcard, and a % stands for itself.
      expression += Litteral(avecMotif ? MotifLike(avantMot) : avantMot) + QStringLiteral(" || ") +
                    Lier(avecMotif ? MotifLike(valeur) : valeur) + QStringLiteral(" || ");
      debut = m.capturedEnd();
    }
    const QString fin = contenu.mid(debut);
    expression += Litteral(avecMotif ? MotifLike(fin) : fin) + u')';
    if (avecMotif) expression += QStringLiteral(" ESCAPE '\\'");
    Ajouter(expression, Genre::Chaine);
  }

  void Jeton1(const std::vector<Jeton>& jetons, size_t& i) {
    const Jeton& j = jetons[i];
    switch (j.genre) {
      // A placeholder typed in the text could collide with the numbers Lier hands out, so it is
      // refused.
      case Genre::Variable: return Refuser(j.texte);
      case Genre::Chaine: return Chaine(jetons, i, ContenuCite(j.texte), j.texte);
      case Genre::Guillemets: {
        const QString contenu = ContenuCite(j.texte);
        // Double quotes may hold a name or a text, and the estNom callback decides. Without a
        // callback, or when it says no, the content becomes a literal in single quotes.
        if (m_reglages.estNom && m_reglages.estNom(contenu)) return Ajouter(j.texte, Genre::Mot, false, true);
        return Chaine(jetons, i, contenu, Litteral(contenu));
      }
      case Genre::Crochets: {
        // [Nom du client] becomes "Nom du client", any double quote inside being doubled.
        const QString nom = j.texte.mid(1, j.texte.size() - 2);
        return Ajouter(u'"' + QString(nom).replace(u'"', QStringLiteral("\"\"")) + u'"', Genre::Mot, false, true);
      }
      case Genre::Diese: return Diese(j.texte);
      case Genre::Mot: return Mot(jetons, i);
      default: return Ajouter(j.texte, j.genre);
    }
  }

  void Diese(const QString& jeton) {
    const QString contenu = jeton.mid(1, jeton.size() - 2);
    if (contenu == u"parametre") {
      // A trial has no typed value to read, so today stands in for it.
      if (m_reglages.usage == Usage::Essai) return Ajouter(Lier(Dates::DateSQL(Horloge::Aujourdhui())), Genre::Nombre, true);
      if (m_reglages.usage == Usage::Condition) return Ajouter(jeton, Genre::Symbole);
      const std::optional<QString> date = ParamDate();
      if (!date) {
        // Only flags the parameter and goes on with the token unchanged; it is not a refusal of
        // the query.
        m_parametreInvalide = true;
        return Ajouter(jeton, Genre::Symbole);
      }
      // A bound date is a Nombre with estDate set; by that flag Jours tells it from a number of
      // days.
      return Ajouter(Lier(*date), Genre::Nombre, true);
    }
    const std::optional<QString> date = DateAncienne(contenu);
    if (!date) return Refuser(jeton);
    Ajouter(Litteral(*date), Genre::Chaine, true);
  }

  void Mot(const std::vector<Jeton>& jetons, size_t& i) {
    const Jeton& j = jetons[i];
    const QString bas = j.texte.toLower();
    if (j.texte == u"parametre") {
      switch (m_reglages.usage) {
        case Usage::Condition: return Ajouter(j.texte, Genre::Mot, false, true);
        case Usage::Essai:
          // In a trial the word is a value only right after a blank; elsewhere, as in
          // client.parametre, it stays a name.
          if (i > 0 && jetons[i - 1].genre == Genre::Blanc) return Ajouter(Lier(qlonglong(1)), Genre::Nombre);
          return Ajouter(j.texte, Genre::Mot, false, true);
        case Usage::Execution:
          if (m_reglages.param.trimmed().isEmpty()) {
            m_parametreInvalide = true;
            return Ajouter(j.texte, Genre::Mot, false, true);
          }
          // The date flag lets Jours count "parametre - 30" in days when the typed value is a
          // date.
          return Ajouter(Lier(ParamNu()), Genre::Nombre, ParamDate().has_value());
      }
    }
    // SQLite's own TRUE is 1, so the word has to be replaced to be compared with -1.
    if (bas == u"true" || bas == u"false") return Ajouter(bas == u"true" ? QStringLiteral("-1") : QStringLiteral("0"), Genre::Nombre);
    if (bas == u"now" || bas == u"date") {
      // now, now(), date() and a date followed by a number of days.
      const size_t k = IndexSignificatif(jetons, i);
      // Only empty parentheses make a call of the old dialect; date(x) falls through and stays
      // SQLite's function.
      const bool appel = k < jetons.size() && jetons[k].texte == u"(";
      const size_t fermante = appel ? IndexSignificatif(jetons, k) : jetons.size();
      if (appel && fermante < jetons.size() && jetons[fermante].texte == u")") {
        i = fermante;
        return Ajouter(Maintenant(bas == u"date"), Genre::Nombre, true);
      }
      const bool suiviDeJours = k < jetons.size() && (jetons[k].texte == u"-" || jetons[k].texte == u"+") &&
                                IndexSignificatif(jetons, k) < jetons.size() &&
                                jetons[IndexSignificatif(jetons, k)].genre == Genre::Nombre;
      // A bare now is the instant, but a bare date may be a column, so it counts as today only
      // before a signed number, as in date - 30.
      if (!appel && (bas == u"now" || suiviDeJours)) return Ajouter(Maintenant(bas == u"date"), Genre::Nombre, true);
    }
    Ajouter(j.texte, Genre::Mot, false, true);
  }

  // ------------------------------------------------------------ structure

  static bool EstOuvrante(const Morceau& m) { return m.genre == Genre::Symbole && m.texte == u"("; }
  static bool EstFermante(const Morceau& m) { return m.genre == Genre::Symbole && m.texte == u")"; }

  // Each opening parenthesis with its closing one, in one pass; a text
  // nested deeper than any report needs is refused before it is walked.
  void Apparier() {
    // The size of the list marks a parenthesis that is never closed, which Fermante cuts down to
    // fin. The entries are indices into m_morceaux, so that list must not change from here on.
    m_fermantes.assign(m_morceaux.size(), m_morceaux.size());
    std::vector<size_t> ouvertes;
    for (size_t k = 0; k < m_morceaux.size(); ++k) {
      if (EstOuvrante(m_morceaux[k])) {
        ouvertes.push_back(k);
        if (ouvertes.size() > size_t(kProfondeurMaximale)) {
          m_tropComplexe = true;
          return;
        }
      } else if (EstFermante(m_morceaux[k]) && !ouvertes.empty()) {
        m_fermantes[ouvertes.back()] = k;
        ouvertes.pop_back();
      }
    }
  }

  // The closing parenthesis of the one at ouvrante, or fin when it is not
  // closed before fin.
  size_t Fermante(size_t ouvrante, size_t fin) const { return std::min(m_fermantes[ouvrante], fin); }

  size_t Suivant(size_t i, size_t fin) const {
    for (size_t k = i + 1; k < fin; ++k)
      if (!m_morceaux[k].estBlanc()) return k;
    return fin;
  }

  static QString Joindre(const std::vector<Morceau>& morceaux) {
    QString texte;
    for (const Morceau& m : morceaux) texte += m.texte;
    return texte.trimmed();
  }

  std::optional<QString> Fonction(const QString& nom, const QStringList& a) {
    const qsizetype n = a.size();
    // arg with several texts fills all places in one pass, so a %1 inside an argument, as in a
    // pattern, is left alone; chained calls would replace it.
    if (nom == u"left" && n == 2) return QStringLiteral("substr(%1, 1, %2)").arg(a[0], a[1]);
    // right('abcdef', 2) starts at 6 - 2 + 1 = 5 and gives ef. With a count above the length, max
    // holds the start at 1 and the whole text is returned.
    if (nom == u"right" && n == 2) return QStringLiteral("substr(%1, max(length(%1) - (%2) + 1, 1))").arg(a[0], a[1]);
    if (nom == u"mid" && (n == 2 || n == 3)) return QStringLiteral("substr(%1)").arg(a.join(QStringLiteral(", ")));
    if (nom == u"len" && n == 1) return QStringLiteral("length(%1)").arg(a[0]);
    if (nom == u"ucase" && n == 1) return QStringLiteral("upper(%1)").arg(a[0]);
    if (nom == u"lcase" && n == 1) return QStringLiteral("lower(%1)").arg(a[0]);
    if (nom == u"nz" && (n == 1 || n == 2)) return QStringLiteral("ifnull(%1, %2)").arg(a[0], n == 2 ? a[1] : QStringLiteral("''"));
    if (nom == u"iif" && n == 3) return QStringLiteral("(CASE WHEN %1 THEN %2 ELSE %3 END)").arg(a[0], a[1], a[2]);
    return std::nullopt;
  }

  // The pieces [debut, fin) with their groups rendered, functions of the old
  // dialect translated, then top n, date arithmetic and & at this level.
  std::vector<Morceau> Rendre(size_t debut, size_t fin, int profondeur) {
    static const QStringList kFonctions = {QStringLiteral("left"),  QStringLiteral("right"), QStringLiteral("mid"),
                                           QStringLiteral("len"),   QStringLiteral("ucase"), QStringLiteral("lcase"),
                                           QStringLiteral("nz"),    QStringLiteral("iif")};
    std::vector<Morceau> niveau;
    for (size_t i = debut; i < fin; ++i) {
      const Morceau& m = m_morceaux[i];
      const size_t k = Suivant(i, fin);
      // The parenthesis is required, which leaves the left of "left join" a plain word.
      if (kFonctions.contains(m.mot()) && !m.estDate && k < fin && m_morceaux[k].texte == u"(" &&
          m_morceaux[k].genre == Genre::Symbole) {
        const size_t f = Fermante(k, fin);
        QStringList arguments;
        size_t depart = k + 1;
        for (size_t x = k + 1; x < f; ++x) {
          if (m_morceaux[x].genre != Genre::Symbole) continue;
          const QString& t = m_morceaux[x].texte;
          // A group inside an argument is stepped over whole.
          if (t == u"(") x = Fermante(x, f);
          else if (t == u",") {
            // Arguments are rendered before their function, so nested calls are already translated
            // when Fonction joins the texts.
            arguments << Joindre(Rendre(depart, x, profondeur + 1));
            depart = x + 1;
          }
        }
        if (f < fin) arguments << Joindre(Rendre(depart, f, profondeur + 1));
        const std::optional<QString> traduite = Fonction(m.mot(), arguments);
        // Refused for a wrong number of arguments or when the call is not closed before fin.
        if (!traduite || f >= fin) {
          Refuser(m.texte + u'(' + arguments.join(u',') + u')');
          return niveau;
        }
        niveau.push_back({*traduite, Genre::Mot, false, true});
        i = f;
      } else if (m.genre == Genre::Symbole && m.texte == u"(") {
        const size_t f = Fermante(i, fin);
        std::vector<Morceau> dedans = Rendre(i + 1, std::min(f, fin), profondeur + 1);
        QString texte = QStringLiteral("(");
        for (const Morceau& d : dedans) texte += d.texte;
        if (f < fin) texte += u')';
        // A group that comes down to a single date is still a date, so (now - 30) + 7 keeps
        // counting in days.
        niveau.push_back({texte, Genre::Mot, dedans.size() == 1 && dedans[0].estDate, true});
        i = f;
      } else if (m.estNom && !niveau.empty() && niveau.back().texte == u"." && niveau.size() >= 2 &&
                 niveau[niveau.size() - 2].estNom) {
        // table.column as one name
        niveau.pop_back();
        // Makes one piece of the qualified name; otherwise a.b & c would wrap b alone in ifnull.
        niveau.back().texte += u'.' + m.texte;
      } else {
        niveau.push_back(m);
      }
    }
    Haut(niveau, profondeur);
    // Days come before &, which swallows its neighbours into a piece without the date flag: in 'Le
    // ' & now - 30 the subtraction has to be done first.
    Jours(niveau);
    Concatenation(niveau);
    return niveau;
  }

  static qsizetype Proche(const std::vector<Morceau>& n, qsizetype i, int pas) {
    for (qsizetype k = i + pas; k >= 0 && k < qsizetype(n.size()); k += pas)
      if (!n[k].estBlanc()) return k;
    return -1;
  }

  // select [distinct] top n: the rows are cut by the runner.
  void Haut(std::vector<Morceau>& n, int profondeur) {
    for (qsizetype i = 0; i < qsizetype(n.size()); ++i) {
      // A column called top is left alone: the word counts only after select, with distinct or all
      // allowed between, and before a number.
      if (n[i].mot() != u"top") continue;
      qsizetype avant = Proche(n, i, -1);
      if (avant >= 0 && (n[avant].mot() == u"distinct" || n[avant].mot() == u"all")) avant = Proche(n, avant, -1);
      const qsizetype nombre = Proche(n, i, 1);
      if (avant < 0 || n[avant].mot() != u"select" || nombre < 0 || n[nombre].genre != Genre::Nombre) continue;
      bool ok = false;
      const int limite = n[nombre].texte.toInt(&ok);
      // The limit applies to the rows of the final result, so a top inside a group cannot be
      // honoured. A bound value such as ?1 is no integer and is refused as well.
      if (profondeur > 0 || !ok || limite < 0) return Refuser(QStringLiteral("top ") + n[nombre].texte);
      // With two limits at this level, as in a union, the smaller one is kept.
      m_limite = m_limite > 0 ? std::min(m_limite, limite) : limite;
      n.erase(n.begin() + i, n.begin() + nombre + 1);
      // The next piece has slid into place i, so the loop must look at that index again.
      --i;
    }
  }

  static bool EstComparaison(const Morceau& m) {
    static const QStringList kOperateurs = {QStringLiteral("<"),  QStringLiteral(">"),  QStringLiteral("<="),
                                            QStringLiteral(">="), QStringLiteral("="),  QStringLiteral("<>"),
                                            QStringLiteral("!="), QStringLiteral("==")};
    return m.genre == Genre::Symbole && kOperateurs.contains(m.texte);
  }

  // now - 30, #1/2/2026# + 7, and a column less some days compared with a
  // date, in days as the old engine counted them.
  void Jours(std::vector<Morceau>& n) {
    for (qsizetype i = 0; i < qsizetype(n.size()); ++i) {
      if (n[i].genre != Genre::Symbole || (n[i].texte != u"-" && n[i].texte != u"+")) continue;
      const qsizetype gauche = Proche(n, i, -1);
      const qsizetype droite = Proche(n, i, 1);
      if (gauche < 0 || droite < 0 || n[droite].genre != Genre::Nombre || n[droite].estDate) continue;
      bool dateComparee = n[gauche].estDate;
      // A name less some days counts as a date only if a date stands across a comparison, on
      // either side: echeance - 30 < now or now > echeance - 30. Other subtractions stay ordinary
      // numbers.
      if (!dateComparee && n[gauche].estNom) {
        const qsizetype op = Proche(n, droite, 1);
        const qsizetype autre = op >= 0 ? Proche(n, op, 1) : -1;
        const qsizetype opAvant = Proche(n, gauche, -1);
        const qsizetype autreAvant = opAvant >= 0 ? Proche(n, opAvant, -1) : -1;
        dateComparee = (op >= 0 && EstComparaison(n[op]) && autre >= 0 && n[autre].estDate) ||
                       (opAvant >= 0 && EstComparaison(n[opAvant]) && autreAvant >= 0 && n[autreAvant].estDate);
      }
      if (!dateComparee) continue;
      // The sign goes into the modifier: now - 30 becomes datetime(?1, '-30 days').
      const QString jours = n[i].texte + n[droite].texte + QStringLiteral(" days");
      n[gauche] = {QStringLiteral("datetime(%1, %2)").arg(n[gauche].texte, Litteral(jours)), Genre::Mot, true, true};
      n.erase(n.begin() + gauche + 1, n.begin() + droite + 1);
      // Resumes from the merged piece, itself a date, so now - 30 + 7 nests a second datetime
      // around the first.
      i = gauche;
    }
  }

  // a & b: text joined, a NULL counting as empty.
  void Concatenation(std::vector<Morceau>& n) {
    auto enveloppe = [](const Morceau& m) { return QStringLiteral("ifnull(%1, '')").arg(m.texte); };
    for (qsizetype i = 0; i < qsizetype(n.size()); ++i) {
      if (n[i].genre != Genre::Symbole || n[i].texte != u"&") continue;
      const qsizetype gauche = Proche(n, i, -1);
      const qsizetype droite = Proche(n, i, 1);
      if (gauche < 0 || droite < 0) return Refuser(QStringLiteral("&"));
      // A chain already translated is not wrapped again: a & b & c gives three ifnull terms joined
      // by ||, not one ifnull nested in another.
      Morceau chaine{(n[gauche].concatene ? n[gauche].texte : enveloppe(n[gauche])) + QStringLiteral(" || ") +
                         enveloppe(n[droite]),
                     Genre::Mot};
      chaine.concatene = true;
      n[gauche] = chaine;
      n.erase(n.begin() + gauche + 1, n.begin() + droite + 1);
      i = gauche;
    }
  }

  const Reglages& m_reglages;
  std::vector<Morceau> m_morceaux;
  std::vector<size_t> m_fermantes;
  bool m_tropComplexe = false;
  QVariantList m_valeurs;
  int m_limite = 0;
  std::optional<QString> m_refus;
  bool m_parametreInvalide = false;
};

}  // namespace

Traduction Traduire(const QString& texte, const Reglages& reglages) { return Traducteur(reglages).Traduire(texte); }

}  // namespace DialecteRequete
