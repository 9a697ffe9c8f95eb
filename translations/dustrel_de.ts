<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>dustrel::AboutFigures</name>
    <message>
        <source>%1 KB</source>
        <translation>%1 KB</translation>
    </message>
</context>
<context>
    <name>dustrel::CommandLine</name>
    <message>
        <source>Dustrel: %1 (see Dustrel --help)
</source>
        <translation>Dustrel: %1 (siehe Dustrel --help)
</translation>
    </message>
    <message>
        <source>An unexpected error occurred
</source>
        <translation>Ein unerwarteter Fehler ist aufgetreten
</translation>
    </message>
    <message>
        <source>Dustrel: the list could not be written
</source>
        <translation>Dustrel: Die Liste konnte nicht geschrieben werden
</translation>
    </message>
    <message>
        <source>Dustrel: %1
</source>
        <translation>Dustrel: %1
</translation>
    </message>
    <message>
        <source>unknown argument &quot;%1&quot; after --rules</source>
        <translation>unbekanntes Argument „%1“ nach --rules</translation>
    </message>
    <message>
        <source>Dustrel: the rule list could not be written
</source>
        <translation>Dustrel: Die Regelliste konnte nicht geschrieben werden
</translation>
    </message>
    <message>
        <source>Dustrel: the rule list could not be saved
</source>
        <translation>Dustrel: Die Regelliste konnte nicht gespeichert werden
</translation>
    </message>
    <message>
        <source>--except takes one text of name patterns separated by &apos;;&apos; (see Dustrel --help)</source>
        <translation>--except nimmt einen Text aus Namensmustern, durch &apos;;&apos; getrennt (siehe Dustrel --help)</translation>
    </message>
    <message>
        <source>--add-rule takes LOCATION SPEC [AGE [SIZE [SUBFOLDERS]]] [--except PATTERNS] (see Dustrel --help)</source>
        <translation>--add-rule nimmt ORT MUSTER [ALTER [GRÖSSE [UNTERORDNER]]] [--except AUSNAHMEN] (siehe Dustrel --help)</translation>
    </message>
    <message>
        <source>--remove-rule takes the number of one rule, from 1 (see Dustrel --rules)</source>
        <translation>--remove-rule nimmt die Nummer einer Regel, ab 1 (siehe Dustrel --rules)</translation>
    </message>
    <message>
        <source>the rule list is empty</source>
        <translation>die Regelliste ist leer</translation>
    </message>
    <message>
        <source>there is only rule 1</source>
        <translation>es gibt nur Regel 1</translation>
    </message>
    <message>
        <source>the rules are 1 to %1</source>
        <translation>die Regeln sind 1 bis %1</translation>
    </message>
    <message>
        <source>there is no rule &apos;%1&apos;: %2 (see Dustrel --rules)</source>
        <translation>es gibt keine Regel „%1“: %2 (siehe Dustrel --rules)</translation>
    </message>
    <message>
        <source>y</source>
        <extracomment>The letter that answers the terminal&apos;s question with yes, as in its &quot;[y/N]&quot;.</extracomment>
        <translation>j</translation>
    </message>
    <message>
        <source>yes</source>
        <extracomment>The word that answers the terminal&apos;s question with yes.</extracomment>
        <translation>ja</translation>
    </message>
    <message>
        <source>Dustrel: nothing was deleted: Confirm Delete is on and no terminal is there to ask (--yes answers the question)</source>
        <translation>Dustrel: Nichts wurde gelöscht: „Löschen bestätigen“ ist eingeschaltet und kein Terminal da, um zu fragen (--yes beantwortet die Frage)</translation>
    </message>
    <message>
        <source>Delete %1 found by Dustrel? [y/N] </source>
        <translation>Dustrel hat %1 gefunden. Löschen? [j/N] </translation>
    </message>
    <message>
        <source>Nothing was deleted.</source>
        <translation>Nichts wurde gelöscht.</translation>
    </message>
    <message>
        <source>unknown argument &quot;%1&quot; after --undo</source>
        <translation>unbekanntes Argument „%1“ nach --undo</translation>
    </message>
    <message>
        <source>Dustrel: the record of the last deletion cannot be used (%1). It has been set aside; nothing in the trash was touched.
</source>
        <translation>Dustrel: Der Eintrag der letzten Löschung ist nicht verwendbar (%1). Er wurde beiseitegelegt; im Papierkorb wurde nichts angerührt.
</translation>
    </message>
    <message>
        <source>Nothing to undo: no deletion into the trash is on record.</source>
        <translation>Nichts rückgängig zu machen: Keine Löschung in den Papierkorb ist verzeichnet.</translation>
    </message>
    <message>
        <source>--at needs a date, such as 2027-02-01,</source>
        <translation>--at braucht ein Datum, etwa 2027-02-01,</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is no date; --at takes one as 2027-02-01</source>
        <translation>„%1“ ist kein Datum; --at nimmt eines wie 2027-02-01</translation>
    </message>
    <message>
        <source>unknown argument &quot;%1&quot; after --list</source>
        <translation>unbekanntes Argument „%1“ nach --list</translation>
    </message>
    <message>
        <source>--json and --null do not go together: a JSON line holds any name</source>
        <translation>--json und --null gehen nicht zusammen: Eine JSON-Zeile fasst jeden Namen</translation>
    </message>
    <message>
        <source>--trash and --for-good do not go together</source>
        <translation>--trash und --for-good gehen nicht zusammen</translation>
    </message>
    <message>
        <source>unknown argument &quot;%1&quot; after --sweep</source>
        <translation>unbekanntes Argument „%1“ nach --sweep</translation>
    </message>
    <message>
        <source>Usage: Dustrel [-a | -h | -u | --list [--null | --json] [--at DATE] | --rules
               | --add-rule LOCATION SPEC [AGE [SIZE [SUBFOLDERS]]]
                 [--except PATTERNS]
               | --sweep [--trash | --for-good] [--yes] [--json] | --undo
               | --remove-rule N | --help | --version]

Dustrel sweeps the folders of its rule list for files to delete. No sweep
lists or deletes a file, or enters a folder, kept with File &gt; Never Sweep
This (Options &gt; Kept Files... shows them and lets them go).

  (nothing)      open the main window
  -a             sweep, delete what is found (asking once when Confirm
                 Delete is on) and close; -A, /a and /A do the same
  -h             open only the help
  -u             uninstall Dustrel
  --list         sweep without a window and print one line per file found:
                 its size in bytes, its last-write time (ISO 8601, local
                 time) and its path, separated by tabs, the path last: it
                 is all that follows the second tab, tabs included; nothing
                 is deleted. On a terminal a name shows as ls shows it
                 there (quoted in its shell-escape style, so that control
                 characters show as $&apos;\033&apos;); into a pipe or a file the
                 path goes as its bytes are
  --list --null  the same, each record ended by NUL instead of a newline,
                 for names that hold a newline:
                   Dustrel --list --null | cut -z -f3- | xargs -0 ls -l
  --list --json  the same as JSON Lines, one object per file: &quot;path&quot;,
                 &quot;path_bytes&quot; (base64, only for a name that is no valid
                 UTF-8; &quot;path&quot; then shows each bad part as U+FFFD), &quot;size&quot;,
                 &quot;modified&quot;, &quot;rule&quot; (its number, from 1) and &quot;why&quot; (the
                 rule&apos;s &quot;spec&quot;, &quot;age&quot; and &quot;size&quot; texts, and &quot;except&quot; for
                 a rule with an exception); a last object {&quot;files&quot;: N,
                 &quot;bytes&quot;: B} ends a whole list
  --list --at DATE
                 list what a sweep would find on DATE (as 2027-02-01): ages
                 are counted to that day, at this time of day; only the day
                 matters, as ages are whole calendar days
  --rules        print the rule list, one rule a line: location, specs,
                 age, size and subfolders as the rule list shows them,
                 separated by tabs (a tab, a newline or a backslash in a
                 text shows as \t, \n or \\); a rule with an exception has
                 it as a sixth field
  --add-rule LOCATION SPEC [AGE [SIZE [SUBFOLDERS]]]
                 add a rule at the end of the list, its texts as the rule
                 list shows them: AGE as &quot;&gt; 30 Days&quot;, SIZE as &quot;&gt; 100 KBytes&quot;
                 or &quot;&lt; 1,000 Bytes&quot; (&quot;&gt; &quot;, &quot;&lt; &quot; and &quot;= &quot; with their blank,
                 &quot;&gt;=&quot; and &quot;&lt;=&quot; without one), both &quot;None&quot; (the default) for
                 no criterion, SUBFOLDERS &quot;Yes&quot; (the default) or &quot;No&quot;; a
                 relative LOCATION is taken from the current folder
  --add-rule ... --except PATTERNS
                 the rule&apos;s exception: name patterns separated by &apos;;&apos;, as
                 &quot;*.keep;important*&quot;; a file whose name matches one is not
                 listed, a folder whose name matches one is not entered
  --remove-rule N
                 remove rule N, counted from 1 as --rules prints them
  --sweep        sweep without a window and delete what is found (the files
                 --list prints), into the trash or for good as the Recycle
                 option says; with Confirm Delete on it asks first on the
                 terminal, and deletes nothing where it cannot ask. What it
                 did goes to standard error; File &gt; Undo Delete and --undo
                 put back what went into the trash. Rules that would take
                 every file of a system folder are left out, as after -a
  --sweep --trash, --sweep --for-good
                 into the trash, or for good, whatever the Recycle option
  --sweep --yes  answer the question with yes (for a timer or a script)
  --sweep --json print the --list --json lines of the files found, each with
                 its &quot;outcome&quot;: &quot;trashed&quot;, &quot;deleted&quot; or &quot;failed&quot; (with
                 a &quot;reason&quot;); the last object also counts those &quot;failed&quot;
  --undo         put back the files of the last deletion into the trash,
                 as File &gt; Undo Delete does
  --help         show this text
  --version      show the version

Only the first argument counts (and the options above after it); any other
first argument opens the main window. Without a display, -a, -h, -u and a
start without arguments end with 2, and so does an unknown option.
--list and --rules end with 0 when done, 1 for an unknown argument or when
the list could not be written, and 2 when a rule or the settings could not
be read (the reason goes to standard error). --list, --rules, --help and
--version write no file, not even the settings. --add-rule and --remove-rule
change the settings under their lock, as a closing main window does, and
end with 2, changing nothing, for a text, a number or settings they cannot
take; a main window open meanwhile writes its own rule list when it closes.
--sweep ends with 0 when done (also when nothing was found or the question
was answered no), 1 for an unknown argument, 2 when a rule or the settings
could not be read or nobody could be asked (nothing is deleted then), and 3
when some files could not be deleted (the rest were). --undo ends with 0
(also with nothing to undo), 2 for a record it cannot read, and 3 when some
files could not be restored.
More in the manual page dustrel(1), where it is installed.
</source>
        <translation>Aufruf: Dustrel [-a | -h | -u | --list [--null | --json] [--at DATUM] | --rules
               | --add-rule ORT MUSTER [ALTER [GRÖSSE [UNTERORDNER]]]
                 [--except AUSNAHMEN]
               | --sweep [--trash | --for-good] [--yes] [--json] | --undo
               | --remove-rule N | --help | --version]

Dustrel durchsucht die Ordner seiner Regelliste nach Dateien zum Löschen. Keine
Suche listet oder löscht eine mit Datei &gt; Nie bereinigen behaltene Datei oder
betritt einen solchen Ordner (Optionen &gt; Behaltene Dateien... zeigt sie an).

  (nichts)       öffnet das Hauptfenster
  -a             sucht, löscht das Gefundene (mit einer Rückfrage, wenn „Löschen
                 bestätigen“ an ist) und endet; -A, /a und /A ebenso
  -h             öffnet nur die Hilfe
  -u             deinstalliert Dustrel
  --list         sucht ohne Fenster und gibt je gefundener Datei eine Zeile aus:
                 ihre Größe in Bytes, ihre letzte Änderung (ISO 8601, Ortszeit)
                 und ihren Pfad, durch Tabulatoren getrennt, den Pfad zuletzt:
                 Er ist alles nach dem zweiten Tabulator, Tabulatoren
                 eingeschlossen; gelöscht wird nichts. Auf einem Terminal
                 erscheint ein Name, wie ls ihn dort zeigt (in seinem
                 Shell-Escape-Stil gequotet, Steuerzeichen also als $&apos;\033&apos;); in
                 eine Pipe oder Datei geht der Pfad Byte für Byte
  --list --null  dasselbe, jeder Eintrag mit NUL statt mit einem Zeilenumbruch
                 beendet, für Namen, die einen Zeilenumbruch enthalten:
                   Dustrel --list --null | cut -z -f3- | xargs -0 ls -l
  --list --json  dasselbe als JSON Lines, ein Objekt je Datei: &quot;path&quot;,
                 &quot;path_bytes&quot; (base64, nur bei einem Namen, der kein gültiges
                 UTF-8 ist; &quot;path&quot; zeigt dann jeden fehlerhaften Teil als
                 U+FFFD), &quot;size&quot;, &quot;modified&quot;, &quot;rule&quot; (ihre Nummer ab 1) und
                 &quot;why&quot; (&quot;spec&quot;, &quot;age&quot; und &quot;size&quot; der Regel, &quot;except&quot; bei einer
                 Regel mit Ausnahme); ein letztes Objekt {&quot;files&quot;: N,
                 &quot;bytes&quot;: B} beendet eine vollständige Liste
  --list --at DATUM
                 listet, was eine Suche am DATUM (wie 2027-02-01) fände: Das
                 Alter zählt bis zu diesem Tag, zur jetzigen Uhrzeit; nur der
                 Tag zählt, da das Alter in ganzen Kalendertagen gemessen wird
  --rules        gibt die Regelliste aus, eine Regel je Zeile: Ort, Muster,
                 Alter, Größe und Unterordner, wie die Regelliste sie zeigt,
                 durch Tabulatoren getrennt (ein Tabulator, ein Zeilenumbruch
                 oder ein Backslash erscheint als \t, \n oder \\); eine Regel
                 mit Ausnahme hat sie als sechstes Feld
  --add-rule ORT MUSTER [ALTER [GRÖSSE [UNTERORDNER]]]
                 fügt am Ende der Liste eine Regel an, ihre Texte so, wie die
                 Regelliste sie zeigt: ALTER wie &quot;&gt; 30 Days&quot;, GRÖSSE wie
                 &quot;&gt; 100 KBytes&quot; oder &quot;&lt; 1,000 Bytes&quot; (&quot;&gt; &quot;, &quot;&lt; &quot; und &quot;= &quot; mit
                 ihrem Leerzeichen, &quot;&gt;=&quot; und &quot;&lt;=&quot; ohne), beide &quot;None&quot; (die
                 Vorgabe) für kein Kriterium, UNTERORDNER &quot;Yes&quot; (die Vorgabe)
                 oder &quot;No&quot;; ein relativer ORT gilt ab dem aktuellen Ordner
  --add-rule ... --except AUSNAHMEN
                 die Ausnahme der Regel: Namensmuster, durch &apos;;&apos; getrennt, wie
                 &quot;*.keep;important*&quot;; eine Datei mit passendem Namen wird
                 nicht gelistet, ein Ordner mit passendem Namen nicht betreten
  --remove-rule N
                 entfernt Regel N, ab 1 gezählt, wie --rules die Regeln ausgibt
  --sweep        sucht ohne Fenster und löscht, was --list ausgibt, in den
                 Papierkorb oder endgültig nach der Option „Papierkorb
                 verwenden“; mit „Löschen bestätigen“ fragt es erst auf dem
                 Terminal und löscht nichts, wo es nicht fragen kann. Was es
                 tat, steht auf der Standardfehlerausgabe; Datei &gt; Löschen
                 rückgängig machen und --undo holen aus dem Papierkorb zurück.
                 Regeln für ganze Systemordner entfallen, wie bei -a
  --sweep --trash, --sweep --for-good
                 in den Papierkorb bzw. endgültig, gleich was die Option sagt
  --sweep --yes  beantwortet die Frage mit Ja (für einen Timer oder ein Skript)
  --sweep --json gibt die Zeilen von --list --json der gefundenen Dateien aus,
                 jede mit ihrem &quot;outcome&quot;: &quot;trashed&quot;, &quot;deleted&quot; oder &quot;failed&quot;
                 (mit einem &quot;reason&quot;); das letzte Objekt zählt auch die &quot;failed&quot;
  --undo         stellt die zuletzt in den Papierkorb gelöschten Dateien wieder
                 her, wie Datei &gt; Löschen rückgängig machen
  --help         zeigt diesen Text
  --version      zeigt die Version

Nur das erste Argument zählt (und danach die Optionen oben); jedes andere erste
Argument öffnet das Hauptfenster. Ohne Anzeige enden -a, -h, -u und ein Start
ohne Argumente mit 2, ebenso eine unbekannte Option. --list und --rules enden
mit 0, wenn fertig, 1 bei einem unbekannten Argument oder wenn die Liste nicht
geschrieben werden konnte, und 2, wenn eine Regel oder die Einstellungen nicht
lesbar waren (der Grund steht auf der Standardfehlerausgabe). --list, --rules,
--help und --version schreiben keine Datei, auch nicht die Einstellungen.
--add-rule und --remove-rule ändern die Einstellungen unter deren Sperre, wie
ein sich schließendes Hauptfenster, und enden mit 2 ohne Änderung bei einem
Text, einer Zahl oder Einstellungen, die sie nicht annehmen; ein derweil offenes
Hauptfenster schreibt beim Schließen seine Regelliste. --sweep endet mit 0, wenn
fertig (auch ohne Fund oder bei einem Nein), 1 bei einem unbekannten Argument,
2, wenn eine Regel oder die Einstellungen nicht lesbar waren oder niemand
gefragt werden konnte (dann wird nichts gelöscht), und 3, wenn Dateien nicht
gelöscht werden konnten. --undo endet mit 0 (auch ohne Eintrag), 2 bei einem
unlesbaren Eintrag und 3, wenn Dateien nicht wiederherstellbar waren.
Mehr in der Handbuchseite dustrel(1), wo sie installiert ist.
</translation>
    </message>
    <message>
        <source>the location &apos;%1&apos; begins with ~, which a shell reads as the home folder but a rule does not; write the folder&apos;s path</source>
        <translation>der Ort „%1“ beginnt mit ~, was eine Shell als Persönlichen Ordner liest, eine Regel aber nicht; schreiben Sie den Pfad des Ordners</translation>
    </message>
    <message>
        <source>the age &apos;%1&apos; has no comparison; write it as the rule list shows it, such as &apos;%2&apos;</source>
        <translation>das Alter „%1“ hat keinen Vergleich; schreiben Sie es, wie die Regelliste es zeigt, etwa „%2“</translation>
    </message>
    <message>
        <source>the age &apos;%1&apos; would read as no criterion; the rule list writes the comparison as &apos;&gt; &apos;, &apos;&lt; &apos;, &apos;= &apos;, &apos;&gt;=&apos; or &apos;&lt;=&apos; before the number</source>
        <translation>das Alter „%1“ würde als kein Kriterium gelesen; die Regelliste schreibt den Vergleich als „&gt; “, „&lt; “, „= “, „&gt;=“ oder „&lt;=“ vor die Zahl</translation>
    </message>
    <message>
        <source>the age &apos;%1&apos; would read as &apos;%2&apos;; the rule list writes the comparison as &apos;&gt; &apos;, &apos;&lt; &apos;, &apos;= &apos;, &apos;&gt;=&apos; or &apos;&lt;=&apos; before the number</source>
        <translation>das Alter „%1“ würde als „%2“ gelesen; die Regelliste schreibt den Vergleich als „&gt; “, „&lt; “, „= “, „&gt;=“ oder „&lt;=“ vor die Zahl</translation>
    </message>
    <message>
        <source>the size &apos;%1&apos; has no comparison; write it as the rule list shows it, such as &apos;%2&apos;</source>
        <translation>die Größe „%1“ hat keinen Vergleich; schreiben Sie sie, wie die Regelliste sie zeigt, etwa „%2“</translation>
    </message>
    <message>
        <source>the size &apos;%1&apos; would read as no criterion; the rule list writes the comparison as &apos;&gt; &apos;, &apos;&lt; &apos;, &apos;= &apos;, &apos;&gt;=&apos; or &apos;&lt;=&apos; before the number</source>
        <translation>die Größe „%1“ würde als kein Kriterium gelesen; die Regelliste schreibt den Vergleich als „&gt; “, „&lt; “, „= “, „&gt;=“ oder „&lt;=“ vor die Zahl</translation>
    </message>
    <message>
        <source>the size &apos;%1&apos; would read as &apos;%2&apos;; the rule list writes the comparison as &apos;&gt; &apos;, &apos;&lt; &apos;, &apos;= &apos;, &apos;&gt;=&apos; or &apos;&lt;=&apos; before the number</source>
        <translation>die Größe „%1“ würde als „%2“ gelesen; die Regelliste schreibt den Vergleich als „&gt; “, „&lt; “, „= “, „&gt;=“ oder „&lt;=“ vor die Zahl</translation>
    </message>
    <message>
        <source>the age &apos;%1&apos; is below 0 days</source>
        <translation>das Alter „%1“ liegt unter 0 Tagen</translation>
    </message>
    <message>
        <source>the size &apos;%1&apos; is below 0</source>
        <translation>die Größe „%1“ liegt unter 0</translation>
    </message>
    <message>
        <source>subfolders are &apos;Yes&apos; or &apos;No&apos;, not &apos;%1&apos;</source>
        <translation>Unterordner sind „Yes“ oder „No“, nicht „%1“</translation>
    </message>
    <message>
        <source>Dustrel: no display to open a window on; `Dustrel --help` lists what runs without one
</source>
        <translation>Dustrel: Keine Anzeige, um ein Fenster zu öffnen; `Dustrel --help` nennt, was ohne eine läuft
</translation>
    </message>
    <message>
        <source>Dustrel: unknown option &apos;%1&apos;
</source>
        <translation>Dustrel: unbekannte Option „%1“
</translation>
    </message>
    <message>
        <source>the exception &apos;%1&apos; holds a &apos;/&apos;, but an exception is matched against names, not paths; give name patterns separated by &apos;;&apos;, such as &apos;*.keep;important*&apos;</source>
        <translation>die Ausnahme „%1“ enthält einen „/“, doch eine Ausnahme gilt für Namen, nicht für Pfade; geben Sie Namensmuster an, durch „;“ getrennt, etwa „*.keep;important*“</translation>
    </message>
</context>
<context>
    <name>dustrel::ConfirmBox</name>
    <message>
        <source>Confirm</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Ja</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;Nein</translation>
    </message>
</context>
<context>
    <name>dustrel::DailySweep</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>The user&apos;s service manager did not take the daily sweep</source>
        <translation>Der Dienstmanager des Benutzers hat die tägliche Bereinigung nicht übernommen</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <extracomment>What failed, and the service manager&apos;s own words for why.</extracomment>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Sweep Every Day needs the user&apos;s service manager (systemd), and none runs in this session. Nothing was changed.</source>
        <translation>„Täglich bereinigen“ braucht den Dienstmanager des Benutzers (systemd), und in dieser Sitzung läuft keiner. Es wurde nichts geändert.</translation>
    </message>
</context>
<context>
    <name>dustrel::EmptyListHint</name>
    <message>
        <source>There are no rules yet. Switch to setup mode with the first toolbar button (or Options &gt; Setup) and press Add to make your first rule. Options &gt; Add Ready-Made Rules... offers rules for the places where Linux leaves files nobody needs. Help &gt; Contents, &quot;A first sweep, step by step&quot;, shows the way.</source>
        <translation>Es gibt noch keine Regeln. Wechseln Sie mit der ersten Schaltfläche der Werkzeugleiste (oder Optionen &gt; Einrichten) in den Einrichtungsmodus und klicken Sie auf Hinzufügen, um Ihre erste Regel anzulegen. Optionen &gt; Vorgefertigte Regeln hinzufügen... bietet Regeln für die Orte, an denen Linux Dateien hinterlässt, die niemand braucht. Hilfe &gt; Inhalt, „A first sweep, step by step“, zeigt den Weg.</translation>
    </message>
</context>
<context>
    <name>dustrel::FirstShow</name>
    <message>
        <source>The rule for %1 was left out: it would take every file there.</source>
        <translation>Die Regel für %1 wurde ausgelassen: Sie würde dort jede Datei erfassen.</translation>
    </message>
    <message>
        <source>The rules for %1 were left out: they would take every file there.</source>
        <translation>Die Regeln für %1 wurden ausgelassen: Sie würden dort jede Datei erfassen.</translation>
    </message>
    <message>
        <source>Delete files found for Dustrel?</source>
        <translation>Von Dustrel gefundene Dateien löschen?</translation>
    </message>
</context>
<context>
    <name>dustrel::KeptFiles</name>
    <message>
        <source>The folder %1 cannot be kept: %2</source>
        <translation>Der Ordner %1 kann nicht behalten werden: %2</translation>
    </message>
</context>
<context>
    <name>dustrel::KeptFilesDialog</name>
    <message>
        <source>Kept Files</source>
        <translation>Behaltene Dateien</translation>
    </message>
    <message>
        <source>No sweep lists these files or enters these folders. Remove a place to have it swept again.</source>
        <translation>Keine Bereinigung listet diese Dateien auf oder durchsucht diese Ordner. Entfernen Sie einen Eintrag, damit er wieder bereinigt wird.</translation>
    </message>
    <message>
        <source>Kept places</source>
        <translation>Behaltene Orte</translation>
    </message>
    <message>
        <source>Place</source>
        <translation>Ort</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Art</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>&amp;Entfernen</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
</context>
<context>
    <name>dustrel::LastDeletion</name>
    <message>
        <source>line %1 is cut off</source>
        <translation>Zeile %1 ist abgeschnitten</translation>
    </message>
    <message>
        <source>line %1 names no trashed file</source>
        <translation>Zeile %1 nennt keine Datei im Papierkorb</translation>
    </message>
    <message>
        <source>it names no file</source>
        <translation>er nennt keine Datei</translation>
    </message>
    <message>
        <source>line 2 is not the record&apos;s generation</source>
        <translation>Zeile 2 ist nicht die Generation des Eintrags</translation>
    </message>
    <message>
        <source>line 1 is not the record&apos;s header</source>
        <translation>Zeile 1 ist nicht der Kopf des Eintrags</translation>
    </message>
</context>
<context>
    <name>dustrel::ListColumns</name>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Ort</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Uhrzeit</translation>
    </message>
    <message>
        <source>File Specs</source>
        <translation>Dateimuster</translation>
    </message>
    <message>
        <source>File Age</source>
        <translation>Dateialter</translation>
    </message>
    <message>
        <source>File Size</source>
        <translation>Dateigröße</translation>
    </message>
    <message>
        <source>Include SubDir</source>
        <translation>Unterordner</translation>
    </message>
    <message>
        <source>Except</source>
        <translation>Ausnahmen</translation>
    </message>
</context>
<context>
    <name>dustrel::MainMenus</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Start Dustrel</source>
        <translation>Dustrel &amp;starten</translation>
    </message>
    <message>
        <source>&amp;Undo Delete</source>
        <translation>Löschen &amp;rückgängig machen</translation>
    </message>
    <message>
        <source>Put the files of the last deletion back from the trash</source>
        <translation>Die Dateien der letzten Löschung aus dem Papierkorb wiederherstellen</translation>
    </message>
    <message>
        <source>&amp;Add</source>
        <translation>&amp;Hinzufügen</translation>
    </message>
    <message>
        <source>Add file for Dustrel</source>
        <translation>Datei für Dustrel hinzufügen</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>Delete selected files</source>
        <translation>Ausgewählte Dateien löschen</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>Exit Dustrel</source>
        <translation>Dustrel beenden</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Optionen</translation>
    </message>
    <message>
        <source>&amp;Setup</source>
        <translation>&amp;Einrichten</translation>
    </message>
    <message>
        <source>Toggle between Setup &amp; View Mode</source>
        <translation>Zwischen Einrichtungs- &amp; Ansichtsmodus umschalten</translation>
    </message>
    <message>
        <source>&amp;Confirm Delete</source>
        <translation>Löschen &amp;bestätigen</translation>
    </message>
    <message>
        <source>Toggle delete confirmation</source>
        <translation>Löschbestätigung ein- oder ausschalten</translation>
    </message>
    <message>
        <source>&amp;Use Recycle Bin</source>
        <translation>&amp;Papierkorb verwenden</translation>
    </message>
    <message>
        <source>Toggle use of Recycle Bin for deleted files</source>
        <translation>Papierkorb für gelöschte Dateien ein- oder ausschalten</translation>
    </message>
    <message>
        <source>&amp;Run At Win95 Boot</source>
        <translation>Beim &amp;Win95-Start ausführen</translation>
    </message>
    <message>
        <source>Toggle to run Dustrel during Windows95 startup</source>
        <translation>Dustrel beim Start von Windows95 ausführen (ein/aus)</translation>
    </message>
    <message>
        <source>Sweep Every &amp;Day</source>
        <translation>&amp;Täglich bereinigen</translation>
    </message>
    <message>
        <source>Toggle a daily sweep into the trash</source>
        <translation>Tägliche Bereinigung in den Papierkorb ein- oder ausschalten</translation>
    </message>
    <message>
        <source>Save Settings On &amp;Exit</source>
        <translation>Einstellungen beim Beenden &amp;speichern</translation>
    </message>
    <message>
        <source>Save settings on Dustrel exit</source>
        <translation>Einstellungen beim Beenden von Dustrel speichern</translation>
    </message>
    <message>
        <source>&amp;Add Ready-Made Rules...</source>
        <translation>&amp;Vorgefertigte Regeln hinzufügen...</translation>
    </message>
    <message>
        <source>Add rules for the places where Linux leaves files nobody needs</source>
        <translation>Regeln für die Orte hinzufügen, an denen Linux Dateien hinterlässt, die niemand braucht</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;Contents</source>
        <translation>&amp;Inhalt</translation>
    </message>
    <message>
        <source>Open help file</source>
        <translation>Hilfedatei öffnen</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>Ü&amp;ber</translation>
    </message>
    <message>
        <source>View about box</source>
        <translation>Informationen über Dustrel anzeigen</translation>
    </message>
    <message>
        <source>&amp;Never Sweep This</source>
        <translation>&amp;Nie bereinigen</translation>
    </message>
    <message>
        <source>Never sweep the selected files</source>
        <translation>Die ausgewählten Dateien nie bereinigen</translation>
    </message>
    <message>
        <source>Never Sweep This &amp;Folder</source>
        <translation>Diesen &amp;Ordner nie bereinigen</translation>
    </message>
    <message>
        <source>Never sweep the folders of the selected files</source>
        <translation>Die Ordner der ausgewählten Dateien nie bereinigen</translation>
    </message>
    <message>
        <source>&amp;Kept Files...</source>
        <translation>Be&amp;haltene Dateien...</translation>
    </message>
    <message>
        <source>Show the files and folders that no sweep touches</source>
        <translation>Die Dateien und Ordner zeigen, die keine Bereinigung berührt</translation>
    </message>
</context>
<context>
    <name>dustrel::MainToolbar</name>
    <message>
        <source>Toggle Setup/View Mode|Press to toggle between Setup &amp; View Mode</source>
        <translation>Einrichtung/Ansicht umschalten|Zwischen Einrichtungs- &amp; Ansichtsmodus umschalten</translation>
    </message>
    <message>
        <source>Confirm Delete|Confirm Delete - Press to toggle</source>
        <translation>Löschen bestätigen|Löschen bestätigen - Zum Umschalten klicken</translation>
    </message>
    <message>
        <source>Instant Delete|Instant Delete - Press to toggle</source>
        <translation>Sofort löschen|Sofort löschen - Zum Umschalten klicken</translation>
    </message>
    <message>
        <source>Use Recycle Bin|Use Recycle Bin - Press to toggle</source>
        <translation>Papierkorb verwenden|Papierkorb verwenden - Zum Umschalten klicken</translation>
    </message>
    <message>
        <source>Do Not Use Recycle Bin|Do Not Use Recycle Bin - Press to toggle</source>
        <translation>Papierkorb nicht verwenden|Papierkorb nicht verwenden - Zum Umschalten klicken</translation>
    </message>
    <message>
        <source>Delete|Delete selected files</source>
        <translation>Löschen|Ausgewählte Dateien löschen</translation>
    </message>
    <message>
        <source>Dustrel|Execute Dustrel process</source>
        <translation>Dustrel|Bereinigung mit Dustrel starten</translation>
    </message>
    <message>
        <source>Add file|Add file for Dustrel</source>
        <translation>Datei hinzufügen|Datei für Dustrel hinzufügen</translation>
    </message>
    <message>
        <source>Large Icons|View large icons</source>
        <translation>Große Symbole|Große Symbole anzeigen</translation>
    </message>
    <message>
        <source>Small Icons|View small icons</source>
        <translation>Kleine Symbole|Kleine Symbole anzeigen</translation>
    </message>
    <message>
        <source>List|View list</source>
        <translation>Liste|Als Liste anzeigen</translation>
    </message>
    <message>
        <source>Details|View Details</source>
        <translation>Details|Details anzeigen</translation>
    </message>
    <message>
        <source>Exit|Exit Dustrel</source>
        <translation>Beenden|Dustrel beenden</translation>
    </message>
    <message>
        <source>Start Dustrel</source>
        <translation>Dustrel starten</translation>
    </message>
</context>
<context>
    <name>dustrel::ReadyRules</name>
    <message>
        <source>Old thumbnails</source>
        <translation>Alte Vorschaubilder</translation>
    </message>
    <message>
        <source>Made over 90 days ago (dated when made, not when shown); made again when needed.</source>
        <translation>Vor über 90 Tagen erstellt (datiert beim Erstellen, nicht beim Anzeigen); wird bei Bedarf neu erstellt.</translation>
    </message>
    <message>
        <source>Old cache files</source>
        <translation>Alte Cache-Dateien</translation>
    </message>
    <message>
        <source>Unchanged for 180 days; programs keep here only what they can fetch or make again.</source>
        <translation>Seit 180 Tagen unverändert; Programme legen hier nur ab, was sie neu laden oder erzeugen können.</translation>
    </message>
    <message>
        <source>Unfinished downloads (*.part)</source>
        <translation>Abgebrochene Downloads (*.part)</translation>
    </message>
    <message>
        <source>What a browser left of a download that never finished; untouched for 7 days.</source>
        <translation>Reste eines Downloads, den ein Browser nie beendet hat; seit 7 Tagen unberührt.</translation>
    </message>
    <message>
        <source>Unfinished downloads (*.crdownload)</source>
        <translation>Abgebrochene Downloads (*.crdownload)</translation>
    </message>
    <message>
        <source>Unfinished downloads (*.download)</source>
        <translation>Abgebrochene Downloads (*.download)</translation>
    </message>
    <message>
        <source>Editor backups (*~)</source>
        <translation>Sicherungskopien von Editoren (*~)</translation>
    </message>
    <message>
        <source>Copies an editor keeps beside a file it saves, 30 days old; the file itself stays.</source>
        <translation>Kopien, die ein Editor beim Speichern neben der Datei anlegt, 30 Tage alt; die Datei selbst bleibt.</translation>
    </message>
    <message>
        <source>Core dumps (core)</source>
        <translation>Speicherabbilder (core)</translation>
    </message>
    <message>
        <source>The memory image of a crashed program, of use only to whoever debugs it.</source>
        <translation>Das Speicherabbild eines abgestürzten Programms, nur für die Fehlersuche von Nutzen.</translation>
    </message>
    <message>
        <source>Core dumps (core.*)</source>
        <translation>Speicherabbilder (core.*)</translation>
    </message>
    <message>
        <source>Memory images of crashed programs (core.1234); look first: core.zip fits too.</source>
        <translation>Speicherabbilder abgestürzter Programme (core.1234); erst nachsehen: Auch core.zip passt.</translation>
    </message>
    <message>
        <source>Compiled Python files (*.pyc)</source>
        <translation>Kompilierte Python-Dateien (*.pyc)</translation>
    </message>
    <message>
        <source>Compiled copies, 90 days old; Python makes them again from the source.</source>
        <translation>Kompilierte Kopien, 90 Tage alt; Python erzeugt sie aus dem Quelltext neu.</translation>
    </message>
    <message>
        <source>Old files in /tmp</source>
        <translation>Alte Dateien in /tmp</translation>
    </message>
    <message>
        <source>Yours, unchanged for 10 days: the age at which systemd&apos;s temp cleaner removes them.</source>
        <translation>Ihre eigenen, seit 10 Tagen unverändert: das Alter, ab dem systemd temporäre Dateien entfernt.</translation>
    </message>
    <message>
        <source>Old files in /var/tmp</source>
        <translation>Alte Dateien in /var/tmp</translation>
    </message>
    <message>
        <source>Yours, unchanged for 30 days: the age at which systemd&apos;s temp cleaner removes them.</source>
        <translation>Ihre eigenen, seit 30 Tagen unverändert: das Alter, ab dem systemd temporäre Dateien entfernt.</translation>
    </message>
    <message>
        <source>Old session log (.xsession-errors.old)</source>
        <translation>Altes Sitzungsprotokoll (.xsession-errors.old)</translation>
    </message>
    <message>
        <source>The log of the session before the last; each log-in starts a new one.</source>
        <translation>Das Protokoll der vorletzten Sitzung; jede Anmeldung beginnt ein neues.</translation>
    </message>
</context>
<context>
    <name>dustrel::ReadyRulesDialog</name>
    <message>
        <source>Ready-Made Rules</source>
        <translation>Vorgefertigte Regeln</translation>
    </message>
    <message>
        <source>Tick the rules to add. Each goes at the end of the rule list as an ordinary rule, which you can edit or remove like any other. Beside each is what it would find now.</source>
        <translation>Kreuzen Sie die Regeln an, die hinzukommen sollen. Jede kommt als gewöhnliche Regel ans Ende der Regelliste und lässt sich wie jede andere bearbeiten oder entfernen. Neben jeder steht, was sie jetzt finden würde.</translation>
    </message>
    <message>
        <source>Ready-made rules</source>
        <translation>Vorgefertigte Regeln</translation>
    </message>
    <message>
        <source>Rule</source>
        <translation>Regel</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Ort</translation>
    </message>
    <message>
        <source>Finds Now</source>
        <translation>Findet jetzt</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>Nothing now</source>
        <translation>Derzeit nichts</translation>
    </message>
    <message>
        <source>Counting...</source>
        <translation>Zählt...</translation>
    </message>
    <message>
        <source>Counting: %1</source>
        <translation>Zählt: %1</translation>
    </message>
    <message>
        <source>Waiting</source>
        <translation>Wartet</translation>
    </message>
</context>
<context>
    <name>dustrel::ResultTotals</name>
    <message>
        <source>%1 file</source>
        <translation>%1 Datei</translation>
    </message>
    <message>
        <source>%1 files</source>
        <translation>%1 Dateien</translation>
    </message>
    <message>
        <source>another file stands in its place</source>
        <translation>eine andere Datei steht an ihrer Stelle</translation>
    </message>
    <message>
        <source>a link stands in its place</source>
        <translation>eine Verknüpfung steht an ihrer Stelle</translation>
    </message>
    <message>
        <source>no trash can be had on its file system</source>
        <translation>auf ihrem Dateisystem gibt es keinen Papierkorb</translation>
    </message>
    <message>
        <source>%1 byte</source>
        <translation>%1 Byte</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 Bytes</translation>
    </message>
    <message>
        <source>kB</source>
        <translation>kB</translation>
    </message>
    <message>
        <source>MB</source>
        <translation>MB</translation>
    </message>
    <message>
        <source>GB</source>
        <translation>GB</translation>
    </message>
    <message>
        <source>TB</source>
        <translation>TB</translation>
    </message>
    <message>
        <source>PB</source>
        <translation>PB</translation>
    </message>
    <message>
        <source>EB</source>
        <translation>EB</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>%1 selected, %2</source>
        <translation>%1 ausgewählt, %2</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>Moved %1 to the trash</source>
        <translation>%1 in den Papierkorb verschoben</translation>
    </message>
    <message>
        <source>Deleted %1</source>
        <translation>%1 gelöscht</translation>
    </message>
    <message>
        <source>%1 could not be deleted</source>
        <translation>%1 konnten nicht gelöscht werden</translation>
    </message>
    <message>
        <source>it cannot be undone from Dustrel</source>
        <translation>in Dustrel nicht rückgängig zu machen</translation>
    </message>
    <message>
        <source>%1; %2</source>
        <translation>%1; %2</translation>
    </message>
    <message>
        <source>Restoring %1...</source>
        <translation>Wiederherstellen von %1...</translation>
    </message>
    <message>
        <source>Restored %1</source>
        <translation>%1 wiederhergestellt</translation>
    </message>
    <message>
        <source>%1 could not be restored</source>
        <translation>%1 konnten nicht wiederhergestellt werden</translation>
    </message>
    <message>
        <source>No files were found.</source>
        <translation>Es wurden keine Dateien gefunden.</translation>
    </message>
    <message>
        <source>%1, %2, will be moved to the trash.</source>
        <translation>%1, %2, werden in den Papierkorb verschoben.</translation>
    </message>
    <message>
        <source>%1, %2, will be deleted for good.</source>
        <translation>%1, %2, werden endgültig gelöscht.</translation>
    </message>
    <message>
        <source>%1 selected, %2</source>
        <comment>one</comment>
        <translation>%1 ausgewählt, %2</translation>
    </message>
    <message>
        <source>Deleted %1</source>
        <comment>one</comment>
        <translation>%1 gelöscht</translation>
    </message>
    <message>
        <source>%1 could not be deleted</source>
        <comment>one</comment>
        <translation>%1 konnte nicht gelöscht werden</translation>
    </message>
    <message>
        <source>Restored %1</source>
        <comment>one</comment>
        <translation>%1 wiederhergestellt</translation>
    </message>
    <message>
        <source>%1 could not be restored</source>
        <comment>one</comment>
        <translation>%1 konnte nicht wiederhergestellt werden</translation>
    </message>
    <message>
        <source>%1, %2, will be moved to the trash.</source>
        <comment>one</comment>
        <translation>%1, %2, wird in den Papierkorb verschoben.</translation>
    </message>
    <message>
        <source>%1, %2, will be deleted for good.</source>
        <comment>one</comment>
        <translation>%1, %2, wird endgültig gelöscht.</translation>
    </message>
</context>
<context>
    <name>dustrel::RowDeletion</name>
    <message>
        <source>Deleting %1 of %2...</source>
        <translation>Löschen: %1 von %2...</translation>
    </message>
</context>
<context>
    <name>dustrel::RuleLocation</name>
    <message>
        <source>Every file of a system folder|This rule takes every file of a system folder or of the home folder: the log-in sweep (-a) leaves it out</source>
        <translation>Jede Datei eines Systemordners|Diese Regel erfasst jede Datei eines Systemordners oder des persönlichen Ordners: Die Bereinigung bei der Anmeldung (-a) lässt sie aus</translation>
    </message>
    <message>
        <source>Location not found|This location does not exist (~ does not stand for the home folder here): the sweep passes over it</source>
        <translation>Ort nicht gefunden|Diesen Ort gibt es nicht (~ steht hier nicht für den persönlichen Ordner): Die Bereinigung übergeht ihn</translation>
    </message>
    <message>
        <source>Location not found|This location does not exist: the sweep passes over it</source>
        <translation>Ort nicht gefunden|Diesen Ort gibt es nicht: Die Bereinigung übergeht ihn</translation>
    </message>
    <message>
        <source>Not a folder|This location is not a folder: the sweep passes over it</source>
        <translation>Kein Ordner|Dieser Ort ist kein Ordner: Die Bereinigung übergeht ihn</translation>
    </message>
</context>
<context>
    <name>dustrel::SettingsStore</name>
    <message>
        <source>Invalid data type for &apos;%1&apos;</source>
        <translation>Ungültiger Datentyp für „%1“</translation>
    </message>
    <message>
        <source>Failed to set data for &apos;%1&apos;</source>
        <translation>Die Daten für „%1“ konnten nicht gespeichert werden</translation>
    </message>
</context>
<context>
    <name>dustrel::SweepNotice</name>
    <message>
        <source>File &gt; Undo Delete in Dustrel brings them back.</source>
        <translation>Datei &gt; Löschen rückgängig machen in Dustrel holt sie zurück.</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Nothing was put back: the files of this sweep are no longer the last deletion.</source>
        <translation>Nichts wurde wiederhergestellt: Die Dateien dieser Bereinigung sind nicht mehr die letzte Löschung.</translation>
    </message>
</context>
<context>
    <name>dustrel::SweepRule</name>
    <message>
        <source>&apos;%1&apos; is not a valid integer value</source>
        <translation>„%1“ ist keine gültige ganze Zahl</translation>
    </message>
</context>
<context>
    <name>dustrel::SweepRun</name>
    <message>
        <source>%1 more shortcut could not be read either</source>
        <translation>%1 weitere Verknüpfung konnte ebenfalls nicht gelesen werden</translation>
    </message>
    <message>
        <source>%1 more shortcuts could not be read either</source>
        <translation>%1 weitere Verknüpfungen konnten ebenfalls nicht gelesen werden</translation>
    </message>
    <message>
        <source>Searching!!</source>
        <translation>Suche läuft!!</translation>
    </message>
    <message>
        <source>Search Finished!!</source>
        <translation>Suche beendet!!</translation>
    </message>
    <message>
        <source>Search Aborted!!</source>
        <translation>Suche abgebrochen!!</translation>
    </message>
    <message>
        <source>Searching for </source>
        <translation>Suche nach </translation>
    </message>
    <message>
        <source>Searching for broken shortcuts</source>
        <translation>Suche nach defekten Verknüpfungen</translation>
    </message>
    <message>
        <source>Testing Shortcuts...</source>
        <translation>Verknüpfungen werden geprüft...</translation>
    </message>
</context>
<context>
    <name>dustrel::TForm1</name>
    <message>
        <source>Found files</source>
        <translation>Gefundene Dateien</translation>
    </message>
    <message>
        <source>Sweep rules</source>
        <translation>Bereinigungsregeln</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Bereit</translation>
    </message>
    <message>
        <source>The program file has been altered.</source>
        <translation>Die Programmdatei wurde verändert.</translation>
    </message>
    <message>
        <source>Selected: %1 of %2</source>
        <translation>Ausgewählt: %1 von %2</translation>
    </message>
    <message>
        <source>Delete selected files?</source>
        <translation>Ausgewählte Dateien löschen?</translation>
    </message>
    <message>
        <source>The record of the last deletion cannot be used (%1). It has been set aside; nothing in the trash was touched.</source>
        <translation>Der Eintrag der letzten Löschung ist nicht verwendbar (%1). Er wurde beiseitegelegt; im Papierkorb wurde nichts angerührt.</translation>
    </message>
    <message>
        <source>Close Dustrel without saving the settings?</source>
        <translation>Dustrel schließen, ohne die Einstellungen zu speichern?</translation>
    </message>
    <message>
        <source>Disk Sweeper</source>
        <translation>Datenträgerbereinigung</translation>
    </message>
</context>
<context>
    <name>dustrel::TForm2</name>
    <message>
        <source>Equal to</source>
        <translation>Gleich</translation>
    </message>
    <message>
        <source>Greater than</source>
        <translation>Größer als</translation>
    </message>
    <message>
        <source>Greater than or equal to</source>
        <translation>Größer oder gleich</translation>
    </message>
    <message>
        <source>Less than</source>
        <translation>Kleiner als</translation>
    </message>
    <message>
        <source>Less than or equal to</source>
        <translation>Kleiner oder gleich</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keine</translation>
    </message>
    <message>
        <source>Location:</source>
        <translation>Ort:</translation>
    </message>
    <message>
        <source>Browse|Browse for location</source>
        <translation>Durchsuchen|Nach einem Ort suchen</translation>
    </message>
    <message>
        <source>Include Subfolders</source>
        <translation>Unterordner einbeziehen</translation>
    </message>
    <message>
        <source>File or File Specification:</source>
        <translation>Datei oder Dateimuster:</translation>
    </message>
    <message>
        <source>File Spec is *.*, *.~*, *.dat, etc...|File Spec is *.*, *.~*, *.dat, etc...</source>
        <translation>Dateimuster wie *.*, *.~*, *.dat usw.|Dateimuster wie *.*, *.~*, *.dat usw.</translation>
    </message>
    <message>
        <source>Browse|Browse for file</source>
        <translation>Durchsuchen|Nach einer Datei suchen</translation>
    </message>
    <message>
        <source>File Age:</source>
        <translation>Dateialter:</translation>
    </message>
    <message>
        <source>Days</source>
        <translation>Tage</translation>
    </message>
    <message>
        <source>File Size:</source>
        <translation>Dateigröße:</translation>
    </message>
    <message>
        <source>Bytes</source>
        <translation>Byte</translation>
    </message>
    <message>
        <source>KBytes</source>
        <translation>KByte</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Ort</translation>
    </message>
    <message>
        <source>File or File Specification</source>
        <translation>Datei oder Dateimuster</translation>
    </message>
    <message>
        <source>File Age</source>
        <translation>Dateialter</translation>
    </message>
    <message>
        <source>File Age in Days</source>
        <translation>Dateialter in Tagen</translation>
    </message>
    <message>
        <source>File Size</source>
        <translation>Dateigröße</translation>
    </message>
    <message>
        <source>File Size Amount</source>
        <translation>Dateigröße, Wert</translation>
    </message>
    <message>
        <source>File Size Unit</source>
        <translation>Dateigröße, Einheit</translation>
    </message>
    <message>
        <source>Browse for location</source>
        <translation>Nach einem Ort suchen</translation>
    </message>
    <message>
        <source>Browse for file</source>
        <translation>Nach einer Datei suchen</translation>
    </message>
    <message>
        <source>Dustrel Folder Location</source>
        <translation>Ordner für Dustrel</translation>
    </message>
    <message>
        <source>Dustrel Files</source>
        <translation>Dateien für Dustrel</translation>
    </message>
    <message>
        <source>All Files (*.*)</source>
        <translation>Alle Dateien (*.*)</translation>
    </message>
    <message>
        <source>&amp;Except:</source>
        <translation>Aus&amp;nahmen:</translation>
    </message>
    <message>
        <source>Names to leave alone, such as *.keep;important*|Names to leave alone, such as *.keep;important*</source>
        <translation>Namen, die bleiben sollen, etwa *.keep;important*|Namen, die bleiben sollen, etwa *.keep;important*</translation>
    </message>
    <message>
        <source>Except</source>
        <translation>Ausnahmen</translation>
    </message>
</context>
<context>
    <name>dustrel::TForm3</name>
    <message>
        <source>Status:</source>
        <translation>Status:</translation>
    </message>
    <message>
        <source>Found:</source>
        <translation>Gefunden:</translation>
    </message>
    <message>
        <source>&amp;Stop</source>
        <translation>&amp;Stopp</translation>
    </message>
    <message>
        <source>Dustrel in Process!</source>
        <translation>Dustrel arbeitet!</translation>
    </message>
</context>
<context>
    <name>dustrel::TfrmAbout</name>
    <message>
        <source>Physical Memory Available to Windows:</source>
        <translation>Für Windows verfügbarer Speicher:</translation>
    </message>
    <message>
        <source>System Resources:</source>
        <translation>Systemressourcen:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>About %1</source>
        <translation>Über %1</translation>
    </message>
    <message>
        <source>%1% Free</source>
        <translation>%1&#xa0;% frei</translation>
    </message>
</context>
<context>
    <name>dustrel::Uninstall</name>
    <message>
        <source>Remove Dustrel</source>
        <translation>Dustrel entfernen</translation>
    </message>
    <message>
        <source>Continuing will remove Dustrel from your computer.  Do you want to do this?</source>
        <translation>Dustrel wird von Ihrem Computer entfernt.  Möchten Sie fortfahren?</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Ja</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;Nein</translation>
    </message>
</context>
<context>
    <name>platform::AnimationControl</name>
    <message>
        <source>Cannot open the animation resource %1</source>
        <translation>Die Animationsressource %1 kann nicht geöffnet werden</translation>
    </message>
</context>
<context>
    <name>platform::Artwork</name>
    <message>
        <source>A computer with diskettes and compact discs</source>
        <translation>Ein Computer mit Disketten und CDs</translation>
    </message>
    <message>
        <source>A broom sweeping</source>
        <translation>Ein fegender Besen</translation>
    </message>
    <message>
        <source>A broom sweeping into a dustpan</source>
        <translation>Ein Besen, der in eine Kehrschaufel fegt</translation>
    </message>
</context>
<context>
    <name>platform::DesktopEntry</name>
    <message>
        <source>The shortcut&apos;s %1 is not valid UTF-8 text</source>
        <translation>Das Feld „%1“ der Verknüpfung ist kein gültiger UTF-8-Text</translation>
    </message>
    <message>
        <source>The shortcut&apos;s %1 holds a control character</source>
        <translation>Das Feld „%1“ der Verknüpfung enthält ein Steuerzeichen</translation>
    </message>
    <message>
        <source>The shortcut&apos;s %1 has no valid locale</source>
        <translation>Das Feld „%1“ der Verknüpfung hat keine gültige Sprachangabe</translation>
    </message>
    <message>
        <source>Cannot write the shortcut &apos;%1&apos;: %2</source>
        <translation>Die Verknüpfung „%1“ kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>The shortcut &apos;%1&apos; has no target</source>
        <translation>Die Verknüpfung „%1“ hat kein Ziel</translation>
    </message>
    <message>
        <source>name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>target path</source>
        <translation>Zielpfad</translation>
    </message>
    <message>
        <source>arguments</source>
        <translation>Argumente</translation>
    </message>
    <message>
        <source>description</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>working directory</source>
        <translation>Arbeitsordner</translation>
    </message>
    <message>
        <source>icon</source>
        <translation>Symbol</translation>
    </message>
    <message>
        <source>categories</source>
        <translation>Kategorien</translation>
    </message>
    <message>
        <source>window class</source>
        <translation>Fensterklasse</translation>
    </message>
    <message>
        <source>program to try</source>
        <translation>zu prüfendes Programm</translation>
    </message>
    <message>
        <source>The shortcut &apos;%1&apos; has no name</source>
        <translation>Die Verknüpfung „%1“ hat keinen Namen</translation>
    </message>
    <message>
        <source>The shortcut&apos;s action &apos;%1&apos; has no usable name</source>
        <translation>Die Aktion „%1“ der Verknüpfung hat keinen verwendbaren Namen</translation>
    </message>
    <message>
        <source>action name</source>
        <translation>Aktionsname</translation>
    </message>
    <message>
        <source>The shortcut has no file name</source>
        <translation>Die Verknüpfung hat keinen Dateinamen</translation>
    </message>
    <message>
        <source>The command line has an unterminated quote</source>
        <translation>Die Befehlszeile enthält ein nicht geschlossenes Anführungszeichen</translation>
    </message>
    <message>
        <source>Cannot read the shortcut &apos;%1&apos;</source>
        <translation>Die Verknüpfung „%1“ kann nicht gelesen werden</translation>
    </message>
</context>
<context>
    <name>platform::ErrorDisplay</name>
    <message>
        <source>An unexpected error occurred</source>
        <translation>Ein unerwarteter Fehler ist aufgetreten</translation>
    </message>
</context>
<context>
    <name>platform::HelpViewer</name>
    <message>
        <source>Cannot open the help contents file &apos;%1&apos;.</source>
        <translation>Die Inhaltsdatei der Hilfe „%1“ kann nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>Cannot open the help file &apos;%1&apos;.</source>
        <translation>Die Hilfedatei „%1“ kann nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Contents</source>
        <translation>Inhalt</translation>
    </message>
    <message>
        <source>Topic</source>
        <translation>Thema</translation>
    </message>
    <message>
        <source>More</source>
        <translation>Mehr</translation>
    </message>
    <message>
        <source>&amp;Back</source>
        <translation>&amp;Zurück</translation>
    </message>
    <message>
        <source>&amp;Forward</source>
        <translation>&amp;Vorwärts</translation>
    </message>
    <message>
        <source>The contents list no topics.</source>
        <translation>Der Inhalt nennt keine Themen.</translation>
    </message>
    <message>
        <source>Topic not found</source>
        <translation>Thema nicht gefunden</translation>
    </message>
    <message>
        <source>The topic “%1” is not in the help file.</source>
        <translation>Das Thema „%1“ steht nicht in der Hilfedatei.</translation>
    </message>
</context>
<context>
    <name>platform::HiveFile</name>
    <message>
        <source>the quoted text does not end on its line</source>
        <translation>der Text in Anführungszeichen endet nicht in seiner Zeile</translation>
    </message>
    <message>
        <source>a backslash in a quoted text is followed by neither \ nor &quot;</source>
        <translation>auf einen Backslash in einem Text in Anführungszeichen folgt weder \ noch &quot;</translation>
    </message>
    <message>
        <source>the hexadecimal data is not a list of two-digit bytes</source>
        <translation>die Hexadezimaldaten sind keine Liste zweistelliger Bytes</translation>
    </message>
    <message>
        <source>the hexadecimal data ends with a comma</source>
        <translation>die Hexadezimaldaten enden mit einem Komma</translation>
    </message>
    <message>
        <source>the file ends inside a UTF-16 character</source>
        <translation>die Datei endet mitten in einem UTF-16-Zeichen</translation>
    </message>
    <message>
        <source>the section line does not end with ]</source>
        <translation>die Abschnittszeile endet nicht mit ]</translation>
    </message>
    <message>
        <source>a line that deletes a key does not belong in a stored hive</source>
        <translation>eine Zeile, die einen Schlüssel löscht, gehört nicht in eine gespeicherte Struktur</translation>
    </message>
    <message>
        <source>the section is not below %1</source>
        <translation>der Abschnitt liegt nicht unter %1</translation>
    </message>
    <message>
        <source>the key is more than 512 levels deep</source>
        <translation>der Schlüssel liegt mehr als 512 Ebenen tief</translation>
    </message>
    <message>
        <source>the key path has an empty name in it</source>
        <translation>der Schlüsselpfad enthält einen leeren Namen</translation>
    </message>
    <message>
        <source>the paths of the keys come to more than 256 MB</source>
        <translation>die Pfade der Schlüssel ergeben mehr als 256 MB</translation>
    </message>
    <message>
        <source>the value name: %1</source>
        <translation>der Wertname: %1</translation>
    </message>
    <message>
        <source>the value name is not followed by =</source>
        <translation>auf den Wertnamen folgt kein =</translation>
    </message>
    <message>
        <source>text follows the closing quote</source>
        <translation>nach dem schließenden Anführungszeichen folgt Text</translation>
    </message>
    <message>
        <source>a dword value needs eight hexadecimal digits</source>
        <translation>ein dword-Wert braucht acht Hexadezimalziffern</translation>
    </message>
    <message>
        <source>the value type hex(N): is malformed</source>
        <translation>der Werttyp hex(N): ist fehlerhaft</translation>
    </message>
    <message>
        <source>the file ends where a continued value goes on</source>
        <translation>die Datei endet, wo ein fortgesetzter Wert weitergeht</translation>
    </message>
    <message>
        <source>the line is longer than 1 MB</source>
        <translation>die Zeile ist länger als 1 MB</translation>
    </message>
    <message>
        <source>the continuation line of a value is empty</source>
        <translation>die Fortsetzungszeile eines Werts ist leer</translation>
    </message>
    <message>
        <source>a line that deletes a value does not belong in a stored hive</source>
        <translation>eine Zeile, die einen Wert löscht, gehört nicht in eine gespeicherte Struktur</translation>
    </message>
    <message>
        <source>the value data is neither a quoted text, dword: nor hex:</source>
        <translation>die Wertdaten sind weder Text in Anführungszeichen noch dword: noch hex:</translation>
    </message>
    <message>
        <source>the file is larger than 256 MB</source>
        <translation>die Datei ist größer als 256 MB</translation>
    </message>
    <message>
        <source>the first line is not &quot;%1&quot;</source>
        <translation>die erste Zeile ist nicht „%1“</translation>
    </message>
    <message>
        <source>the line is neither a section, a value nor a comment</source>
        <translation>die Zeile ist weder ein Abschnitt noch ein Wert noch ein Kommentar</translation>
    </message>
    <message>
        <source>a value comes before the first section</source>
        <translation>ein Wert steht vor dem ersten Abschnitt</translation>
    </message>
</context>
<context>
    <name>platform::Registry</name>
    <message>
        <source>The registry file &quot;%1&quot; cannot be read: %2</source>
        <translation>Die Registrierungsdatei „%1“ kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>The registry file &quot;%1&quot; is damaged at line %2: %3.</source>
        <translation>Die Registrierungsdatei „%1“ ist in Zeile %2 beschädigt: %3.</translation>
    </message>
    <message>
        <source>The registry folder &quot;%1&quot; cannot be made: %2</source>
        <translation>Der Registrierungsordner „%1“ kann nicht angelegt werden: %2</translation>
    </message>
    <message>
        <source>The registry lock file &quot;%1&quot; cannot be made: %2</source>
        <translation>Die Sperrdatei der Registrierung „%1“ kann nicht angelegt werden: %2</translation>
    </message>
    <message>
        <source>The registry file &quot;%1&quot; does not exist.</source>
        <translation>Die Registrierungsdatei „%1“ existiert nicht.</translation>
    </message>
    <message>
        <source>The registry lock file &quot;%1&quot; cannot be opened: %2</source>
        <translation>Die Sperrdatei der Registrierung „%1“ kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>The registry lock file &quot;%1&quot; cannot be locked: %2</source>
        <translation>Die Sperrdatei der Registrierung „%1“ kann nicht gesperrt werden: %2</translation>
    </message>
    <message>
        <source>The registry file &quot;%1&quot; cannot be written: it would be larger than 256 MB</source>
        <translation>Die Registrierungsdatei „%1“ kann nicht geschrieben werden: Sie würde größer als 256 MB</translation>
    </message>
    <message>
        <source>The registry file &quot;%1&quot; cannot be made: %2</source>
        <translation>Die Registrierungsdatei „%1“ kann nicht angelegt werden: %2</translation>
    </message>
    <message>
        <source>The registry file &quot;%1&quot; cannot be written: %2</source>
        <translation>Die Registrierungsdatei „%1“ kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>The key name &quot;%1&quot; is not valid.</source>
        <translation>Der Schlüsselname „%1“ ist ungültig.</translation>
    </message>
    <message>
        <source>A key opened for reading cannot be created.</source>
        <translation>Ein zum Lesen geöffneter Schlüssel kann nicht angelegt werden.</translation>
    </message>
    <message>
        <source>The key &quot;%1&quot; does not exist.</source>
        <translation>Der Schlüssel „%1“ existiert nicht.</translation>
    </message>
    <message>
        <source>The key is not open.</source>
        <translation>Der Schlüssel ist nicht geöffnet.</translation>
    </message>
    <message>
        <source>The key is open for reading only.</source>
        <translation>Der Schlüssel ist nur zum Lesen geöffnet.</translation>
    </message>
    <message>
        <source>A value name cannot hold a line break.</source>
        <translation>Ein Wertname darf keinen Zeilenumbruch enthalten.</translation>
    </message>
    <message>
        <source>A text with a line break in it must be valid UTF-8 to be stored.</source>
        <translation>Ein Text mit Zeilenumbruch muss gültiges UTF-8 sein, um gespeichert zu werden.</translation>
    </message>
    <message>
        <source>The key &quot;%1&quot; has been deleted.</source>
        <translation>Der Schlüssel „%1“ wurde gelöscht.</translation>
    </message>
</context>
<context>
    <name>platform::ShellLink</name>
    <message>
        <source>&apos;%1&apos; is not a valid shortcut: %2</source>
        <translation>„%1“ ist keine gültige Verknüpfung: %2</translation>
    </message>
    <message>
        <source>the file is shorter than a shell link header</source>
        <translation>die Datei ist kürzer als der Kopf einer Shell-Verknüpfung</translation>
    </message>
    <message>
        <source>the header size is not 76 bytes</source>
        <translation>die Kopfgröße ist nicht 76 Bytes</translation>
    </message>
    <message>
        <source>the class identifier is not that of a shell link</source>
        <translation>die Klassenkennung ist nicht die einer Shell-Verknüpfung</translation>
    </message>
    <message>
        <source>the file ends before the target ID list</source>
        <translation>die Datei endet vor der Ziel-ID-Liste</translation>
    </message>
    <message>
        <source>the target ID list runs past the end of the file</source>
        <translation>die Ziel-ID-Liste reicht über das Dateiende hinaus</translation>
    </message>
    <message>
        <source>an item of the target ID list runs past the end of the list</source>
        <translation>ein Eintrag der Ziel-ID-Liste reicht über das Listenende hinaus</translation>
    </message>
    <message>
        <source>the file ends before the link information</source>
        <translation>die Datei endet vor den Verknüpfungsdaten</translation>
    </message>
    <message>
        <source>the link information runs past the end of the file</source>
        <translation>die Verknüpfungsdaten reichen über das Dateiende hinaus</translation>
    </message>
    <message>
        <source>the link information header has an impossible size</source>
        <translation>der Kopf der Verknüpfungsdaten hat eine unmögliche Größe</translation>
    </message>
    <message>
        <source>the offset of the %1 points outside the link information</source>
        <translation>der Versatz für „%1“ zeigt aus den Verknüpfungsdaten hinaus</translation>
    </message>
    <message>
        <source>the %1 runs past the end of the link information</source>
        <translation>„%1“ reicht über das Ende der Verknüpfungsdaten hinaus</translation>
    </message>
    <message>
        <source>local base path</source>
        <translation>lokaler Basispfad</translation>
    </message>
    <message>
        <source>common path suffix</source>
        <translation>gemeinsames Pfadende</translation>
    </message>
    <message>
        <source>the volume ID points outside the link information</source>
        <translation>die Datenträger-ID zeigt aus den Verknüpfungsdaten hinaus</translation>
    </message>
    <message>
        <source>the volume ID runs past the end of the link information</source>
        <translation>die Datenträger-ID reicht über das Ende der Verknüpfungsdaten hinaus</translation>
    </message>
    <message>
        <source>the volume ID is too short for its Unicode label offset</source>
        <translation>die Datenträger-ID ist zu kurz für den Versatz ihrer Unicode-Bezeichnung</translation>
    </message>
    <message>
        <source>the volume label runs past the end of the volume ID</source>
        <translation>die Datenträgerbezeichnung reicht über das Ende der Datenträger-ID hinaus</translation>
    </message>
    <message>
        <source>the network location points outside the link information</source>
        <translation>der Netzwerkort zeigt aus den Verknüpfungsdaten hinaus</translation>
    </message>
    <message>
        <source>the network location runs past the end of the link information</source>
        <translation>der Netzwerkort reicht über das Ende der Verknüpfungsdaten hinaus</translation>
    </message>
    <message>
        <source>a name of the network location runs past its end</source>
        <translation>ein Name des Netzwerkorts reicht über dessen Ende hinaus</translation>
    </message>
    <message>
        <source>the network location is too short for its Unicode offsets</source>
        <translation>der Netzwerkort ist zu kurz für seine Unicode-Versätze</translation>
    </message>
    <message>
        <source>the file ends before its string data</source>
        <translation>die Datei endet vor ihren Zeichenkettendaten</translation>
    </message>
    <message>
        <source>a string runs past the end of the file</source>
        <translation>eine Zeichenkette reicht über das Dateiende hinaus</translation>
    </message>
    <message>
        <source>the file ends inside an extra data block</source>
        <translation>die Datei endet mitten in einem Zusatzdatenblock</translation>
    </message>
    <message>
        <source>an extra data block is too small for its signature</source>
        <translation>ein Zusatzdatenblock ist zu klein für seine Signatur</translation>
    </message>
    <message>
        <source>an extra data block runs past the end of the file</source>
        <translation>ein Zusatzdatenblock reicht über das Dateiende hinaus</translation>
    </message>
    <message>
        <source>&apos;%1&apos; cannot be read as a shortcut: %2</source>
        <translation>„%1“ kann nicht als Verknüpfung gelesen werden: %2</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>es ist ein Ordner</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>es ist keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>it is far too large for a shortcut</source>
        <translation>es ist viel zu groß für eine Verknüpfung</translation>
    </message>
</context>
<context>
    <name>platform::SweepTimer</name>
    <message>
        <source>Cannot write &apos;%1&apos;: %2</source>
        <translation>„%1“ kann nicht geschrieben werden: %2</translation>
    </message>
</context>
<context>
    <name>setup::DisplayCheck</name>
    <message>
        <source>Dustrel Setup needs a graphical display: neither DISPLAY nor WAYLAND_DISPLAY is set.
</source>
        <translation>Dustrel-Setup braucht eine grafische Anzeige: Weder DISPLAY noch WAYLAND_DISPLAY ist gesetzt.
</translation>
    </message>
</context>
<context>
    <name>setup::Installation</name>
    <message>
        <source>Failed to create key Dustrel</source>
        <translation>Der Schlüssel Dustrel konnte nicht angelegt werden</translation>
    </message>
    <message>
        <source>Failed to set data for &apos;%1&apos;</source>
        <translation>Die Daten für „%1“ konnten nicht gespeichert werden</translation>
    </message>
    <message>
        <source>Cannot copy &apos;%1&apos; to &apos;%2&apos;: %3</source>
        <translation>„%1“ kann nicht nach „%2“ kopiert werden: %3</translation>
    </message>
    <message>
        <source>Dustrel Help</source>
        <translation>Dustrel-Hilfe</translation>
    </message>
    <message>
        <source>Uninstall Dustrel</source>
        <translation>Dustrel deinstallieren</translation>
    </message>
    <message>
        <source>Undo Last Deletion</source>
        <translation>Letzte Löschung rückgängig machen</translation>
    </message>
</context>
<context>
    <name>setup::TForm1</name>
    <message>
        <source>Dustrel Setup</source>
        <translation>Dustrel-Setup</translation>
    </message>
    <message>
        <source>Dustrel for Windows 95</source>
        <translation>Dustrel für Windows 95</translation>
    </message>
    <message>
        <source>All rights reserved.</source>
        <translation>Alle Rechte vorbehalten.</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>The picture of the Dustrel installation</source>
        <translation>Das Bild der Dustrel-Installation</translation>
    </message>
</context>
<context>
    <name>setup::TForm2</name>
    <message>
        <source>Welcome to Dustrel Setup program.  This program will install Dustrel on your computer.</source>
        <translation>Willkommen beim Setup-Programm von Dustrel.  Dieses Programm installiert Dustrel auf Ihrem Computer.</translation>
    </message>
    <message>
        <source>It is strongly recommended that you exit all Windows programs before running this Setup program.</source>
        <translation>Es wird dringend empfohlen, alle Windows-Programme zu beenden, bevor Sie dieses Setup-Programm ausführen.</translation>
    </message>
    <message>
        <source>Click Cancel to quit Setup and then close any programs you have running.  Click Next to continue with the Setup program.</source>
        <translation>Klicken Sie auf Abbrechen, um Setup zu verlassen, und schließen Sie dann alle laufenden Programme.  Mit Weiter setzen Sie die Installation fort.</translation>
    </message>
    <message>
        <source>Dustrel is free software under the terms of the licence in License.txt, which comes with it.</source>
        <translation>Dustrel ist freie Software unter den Bedingungen der Lizenz in der beiliegenden Datei License.txt.</translation>
    </message>
    <message>
        <source>It is provided as is, without any warranty: you use it at your own risk.</source>
        <translation>Es wird ohne jede Gewährleistung bereitgestellt: Die Nutzung erfolgt auf eigene Gefahr.</translation>
    </message>
    <message>
        <source>Setup will install Dustrel in the following directory.</source>
        <translation>Setup installiert Dustrel im folgenden Ordner.</translation>
    </message>
    <message>
        <source>To install in this directory, click Next.</source>
        <translation>Klicken Sie auf Weiter, um in diesem Ordner zu installieren.</translation>
    </message>
    <message>
        <source>To install in a different directory, click Browse and choose the directory.</source>
        <translation>Um in einem anderen Ordner zu installieren, klicken Sie auf Durchsuchen und wählen Sie den Ordner aus.</translation>
    </message>
    <message>
        <source>Setup is ready to install Dustrel in the following directory:</source>
        <translation>Setup ist bereit, Dustrel im folgenden Ordner zu installieren:</translation>
    </message>
    <message>
        <source>-Click Next to start installation<byte value="xd"/>   -Click Back to change setup options<byte value="xd"/>      -Click Cancel to cancel this install</source>
        <translation>-Weiter startet die Installation<byte value="xd"/>   -Zurück ändert die Einstellungen<byte value="xd"/>      -Abbrechen bricht die Installation ab</translation>
    </message>
    <message>
        <source>Installing...</source>
        <translation>Installation läuft...</translation>
    </message>
    <message>
        <source>Install Directory</source>
        <translation>Installationsordner</translation>
    </message>
    <message>
        <source>Dustrel Setup</source>
        <translation>Dustrel-Setup</translation>
    </message>
    <message>
        <source>Setup picture</source>
        <translation>Setup-Bild</translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation>Durchsuchen...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>&lt; &amp;Back</source>
        <translation>&lt; &amp;Zurück</translation>
    </message>
    <message>
        <source>&amp;Next &gt;</source>
        <translation>&amp;Weiter &gt;</translation>
    </message>
</context>
</TS>
