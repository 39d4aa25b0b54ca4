/*
 * Writes the SQL text of a report from the designer's choices and reads a saved text back into
 * them. ConstruireRequete puts together the fields, the tables, the clauses of Jointures, the
 * condition with the placeholder of FormeParametre and the sort, or hands over to Comptage for a
 * count by value. Relire is no SQL parser: it looks for known words in a normalised copy of the
 * text, so it depends on the word order ConstruireRequete produces. Only LireTable touches the
 * database.
 */
#include "reporting/ConceptionRapport.h"

#include "core/Base.h"
#include "core/TraitementChaines.h"

namespace ConceptionRapport {

QStringList TablesProposees() {
  return {QStringLiteral("Societes"), QStringLiteral("Contacts"), QStringLiteral("Evenements"),
          QStringLiteral("Finance"),  QStringLiteral("Messages"), QStringLiteral("Campagnes")};
}

// The position is the button's number. OperateurDuBouton indexes this list and Relire returns
// positions in it, with 3 and 4 set by hand for the two Like forms, so a change of order must be
// carried there.
QStringList Operateurs() {
  return {QStringLiteral("="),  QStringLiteral(">"),  QStringLiteral("<"),  QStringLiteral("Contient"),
          QStringLiteral("ne contient pas"), QStringLiteral(">="), QStringLiteral("<="), QStringLiteral("<>")};
}

// An index outside the list gives an empty text.
QString OperateurDuBouton(int index) {
  const QString libelle = Operateurs().value(index);
  if (libelle == u"Contient") return QStringLiteral("Like");
  if (libelle == u"ne contient pas") return QStringLiteral("not Like");
  return libelle;
}

// The tests respect case, look at the whole text including the table name, and put numbers before
// dates: "Finance.TotalHT" takes the bare form through "Tot", "Finance.DateCreation" the form
// between # signs.
QString FormeParametre(const QString& champ) {
  if (champ.contains(u"Num") || champ.contains(u"Nb") || champ.contains(u"Tot")) return QStringLiteral("parametre");
  if (champ.contains(u"Date") || champ.contains(u"DtMAJ")) return QStringLiteral("#parametre#");
  return QStringLiteral("'parametre'");
}

// The result must directly follow the table list, since the CV and AO clause starts with a comma
// that adds a third table. The order of the two tables does not matter; a pair without a clause
// gives an empty text.
QString Jointures(const QString& t1, const QString& t2) {
  struct Paire {
    const char* a;
    const char* b;
    const char* clause;
  };
  static const Paire kPaires[] = {
      {"AO", "Finance", " where (AO.NumSoc = Finance.NumSoc) "},
      {"CV", "Finance", " where (CV.NumSoc = Finance.NumSoc) "},
      {"Contacts", "AO", " where (Contacts.NumSoc = AO.NumSoc) "},
      {"Contacts", "Evenements", " where (Contacts.NumSoc = Evenements.NumSoc) "},
      {"CV", "CVAO", " where (CV.Num = CVAO.NumCV) "},
      {"CV", "Contacts", " where (CV.NumContact = Contacts.num) "},
      {"CV", "Messages", " where (CV.NumSoc = Messages.NumSoc) "},
      {"CV", "AO", ",CVAO where (CV.Num = CVAO.NumCV and CVAO.NumAO = AO.Num) "},
      {"CV", "Evenements", " where (CV.NumSoc = Evenements.NumSoc) "},
  };
  QString clauses;
  // The two rows of the companies first: both apply to Societes twice.
  if (t1 == u"Societes" && !t2.isEmpty()) clauses += QStringLiteral(" where (Societes.num = ") + t2 + QStringLiteral(".NumSoc) ");
  if (t2 == u"Societes" && !t1.isEmpty()) clauses += QStringLiteral(" where (Societes.num = ") + t1 + QStringLiteral(".NumSoc) ");
  QList<const Paire*> faites;
  for (const auto& [x, y] : {std::pair{t1, t2}, std::pair{t2, t1}})
    for (const Paire& p : kPaires)
      if (!faites.contains(&p) && x == QLatin1String(p.a) && y == QLatin1String(p.b)) {
        clauses += QLatin1String(p.clause);
        faites << &p;
      }
  return clauses;
}

// A comma means several fields or tables, which a count by one value cannot show. A text that is
// already such a count passes despite its own comma.
bool ComptagePermis(const QString& texte) { return !texte.contains(u',') || texte.contains(QStringLiteral(",count(*)")); }

namespace {

// Works from table 1 alone and from its last ticked field; the second table and the break are
// ignored. With Ville ticked in Societes and no condition it gives "Select Ville,count(*) from
// Societes group by Ville".
QString Comptage(const Choix& choix) {
  const QString champ = choix.cochesT1.isEmpty() ? QString() : choix.cochesT1.last();
  QString condition;
  if (!choix.champCond.isEmpty())
    condition = QStringLiteral(" where ") + choix.champCond + u' ' + choix.libCond +
                (choix.champCond.contains(u"Date") ? QStringLiteral(" #parametre# ") : QStringLiteral(" 'parametre' "));
  return QStringLiteral("Select ") + champ + QStringLiteral(",count(*) from ") + choix.table1 + condition +
         QStringLiteral(" group by ") + champ;
}

}  // namespace

// With table Societes, fields Num and Ville ticked and the condition Societes.Ville =, the text is
// "Select Num, Ville from Societes where Societes.Ville = 'parametre'". Field names take their
// table as prefix only when there are two tables.
QString ConstruireRequete(const Choix& choix) {
  QString texte = QStringLiteral("Select ");
  // The break must stay the first column, because the sort at the end is written "order by 1".
  if (!choix.champRupture.isEmpty()) texte += choix.champRupture + QStringLiteral(" as rupture, ");
  const bool deuxTables = !choix.table2.isEmpty();
  for (const QString& champ : choix.cochesT1) texte += (deuxTables ? choix.table1 + u'.' : QString()) + champ + QStringLiteral(", ");
  for (const QString& champ : choix.cochesT2) texte += choix.table2 + u'.' + champ + QStringLiteral(", ");
  // Nothing to show: the text stays "Select " and does not run.
  if (texte == u"Select ") return texte;
  // Removes the ", " left after the last field.
  texte.chop(2);
  texte += QStringLiteral(" from ") + choix.table1;
  if (deuxTables) texte += u',' + choix.table2;
  texte += Jointures(choix.table1, choix.table2);
  if (!choix.champCond.isEmpty()) {
    // The join may already have opened the where; a second one would make the SQL invalid.
    texte += texte.contains(QStringLiteral("where")) ? QStringLiteral(" and ") : QStringLiteral(" where ");
    texte += choix.champCond + u' ' + choix.libCond + u' ' + FormeParametre(choix.champCond);
    // Only the quoted placeholder gets the asterisks; the bare and the # forms do not contain
    // 'parametre' with its quotes and stay as they are.
    if (texte.toLower().contains(QStringLiteral(" like ")))
      texte.replace(QStringLiteral("'parametre'"), QStringLiteral("'*parametre*'"));
  }
  if (!choix.champRupture.isEmpty()) texte += QStringLiteral(" order by 1 ");
  // The count replaces the whole text built so far.
  if (choix.comptage && !texte.contains(QStringLiteral("count(*)"))) texte = Comptage(choix);
  return texte;
}

// "datecreation" with "=" gives "DATE CREATION =". The replacement respects case, so
// "DateCreation" gets no space.
QString LibelleCritere(const QString& champCond, const QString& libCond) {
  return QString(champCond).replace(QStringLiteral("date"), QStringLiteral("Date ")).toUpper() + u' ' + libCond;
}

std::optional<Table> LireTable(Base& base, const QString& nom) {
  if (nom.trimmed().isEmpty()) return std::nullopt;
  for (const QString& table : base.Tables())
    if (table.compare(nom.trimmed(), Qt::CaseInsensitive) == 0) {
      const QStringList champs = base.Colonnes(table);
      if (champs.isEmpty()) return std::nullopt;
      return Table{table, champs};
    }
  return std::nullopt;
}

Relecture Relire(const QString& texte) {
  Relecture r;
  // The star becomes the word ALL before the normalising, so that it can be found among the words
  // further down.
  const QString req = TraitementChaines::NormaliserTexte(QString(texte).replace(QStringLiteral(" * "), QStringLiteral(" ALL ")));
  const QStringList mots = req.split(u' ', Qt::SkipEmptyParts);
  const qsizetype from = mots.indexOf(QStringLiteral("FROM"));
  const qsizetype select = mots.indexOf(QStringLiteral("SELECT"));

  const QStringList operateurs = Operateurs();
  // Searched in the original text, where the signs still stand. The spaces around them keep " > "
  // from matching inside " >= "; if several operators occur, the one latest in the list wins.
  for (int i = 0; i <= 6; ++i)
    if (texte.contains(u' ' + operateurs[i] + u' ')) {
      r.bouton = i;
      r.libCond = operateurs[i];
    }
  // The field is taken as the word just before PARAMETRE, which relies on the normalising having
  // removed the operator sign and the quotes. After a plain LIKE the search goes on to later
  // placeholders; the other forms end it.
  for (qsizetype i = 1; i < mots.size(); ++i) {
    if (mots[i] != u"PARAMETRE") continue;
    const QString avant = mots[i - 1];
    const QString avantAvant = i >= 2 ? mots[i - 2] : QString();
    if (avant == u"LIKE" && avantAvant != u"NOT") {
      if (i >= 2) r.champCond = mots[i - 2].toLower();
      r.bouton = 3;
      r.libCond = QStringLiteral("Like");
      continue;
    }
    if (avant == u"LIKE" && avantAvant == u"NOT" && i >= 3) {
      // not like: the field stands before NOT.
      r.champCond = mots[i - 3].toLower();
      r.bouton = 4;
      r.libCond = QStringLiteral("not Like");
      break;
    }
    r.champCond = avant.toLower();
    break;
  }
  // Without a FROM the condition found is still returned, but no table, and conception stays
  // false.
  if (from < 0) return r;

  QStringList tables;
  for (qsizetype i = from + 1; i < mots.size() && mots[i] != u"WHERE" && mots[i] != u"ORDER"; ++i) tables << mots[i];
  r.table1 = tables.value(0);
  // "FROM SOCIETES GROUP BY" has GROUP as its second word, which is not a table.
  if (tables.size() > 1 && tables[1] != u"GROUP") r.table2 = tables[1];
  const QStringList champs = select >= 0 && select < from ? mots.mid(select + 1, from - select - 1) : QStringList();
  r.toutCoche = champs == QStringList{QStringLiteral("ALL")};
  r.motsChamps = champs;
  r.conception = !r.table1.isEmpty();
  // The added spaces let a word match at either end of the text and only as a whole word. One of
  // these words is enough to make the text unfit for the designer.
  for (const char* mot : {" AND ", " COUNT ", " OR ", " SUM ", " IN "})
    if (QString(u' ' + req + u' ').contains(QLatin1String(mot))) r.conception = false;
  return r;
}

}  // namespace ConceptionRapport
