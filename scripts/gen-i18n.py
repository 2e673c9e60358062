#!/usr/bin/env python3
"""Generates the language packs modules/i18n/lang_<code>.ini.

A code is LLLCCC: the language and country numbers of Qt 4's QLocale
enumerations (country 000 = none). Each pack holds the 115 interface texts in
the positions of the scene's built-in table, the font family that shows them,
and the four texts of the program's own warning boxes.

Run from anywhere: python3 scripts/gen-i18n.py
"""

import os
import sys

sys.dont_write_bytecode = True   # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from korvan_ini import render, write_file  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
I18N = os.path.join(ROOT, 'modules', 'i18n')
TOTAL = 115

ENGLISH = """
1 OPTIONS
2 LOOP
3 SPEED
4 BRIGHTNESS
5 DIRECTION
6 PAINTING
7 EFFECTS
8 USER DEFINE 1
9 USER DEFINE 2
10 USER DEFINE 3
11 USER DEFINE 4
12 USER DEFINE 5
13 STATIC
14 BREATHING
15 WAVE
16 INDUCTION DARKEN
17 MARQUEE
18 RIPPLE
19 INDUCTION BRIGHTEN
20 NEON
21 MARQUEE COLORFUL
22 RAINING
23 MARQUEE CIRCLE
24 SPOTLIGHT
25 ROTATION
26 SKIN
27 SOUND
28 ANIMATED
29 LANGUAGE
30 BACKGROUND
31 ON
32 OFF
33 TEXT
34 SIZE
35 COLOR
36 BRIGHTNESS
37 NORMAL
38 LARGER
39 SKIN 1
40 SKIN 2
41 SKIN 3
42 SKIN 4
43 SKIN 5
44 MACRO
45 ACTION
46 KEYBOARD
47 MOUSE
48 MEDIA
49 COMBO KEY
50 MACRO
51 LEFT
52 RIGHT
53 MIDDLE
54 B4
55 B5
56 NEXT TRACK
57 PREVIOUS TRACK
58 STOP
59 PLAY / PAUSE
60 MUTE
61 VOLUME UP
62 VOLUME DOWN
63 MEDIA SELECT
64 MAIL
65 CALCULATOR
66 MY COMPUTER
67 WWW SEARCH
68 WWW HOME
69 WWW BACK
70 WWW FORWARD
71 WWW STOP
72 WWW REFRESH
73 WWW FAVORITES
74 KEY
75 MACRO
76 COLOR
77 RESET
78 CANCEL
79 GAMING MODE
80 DELETE
81 CUT
82 PASTE
83 COPY
84 LOAD
85 SAVE
86 SENSOR
87 LED POWER ON
88 TWINKLING
89 GLIDING
90 FINGER MOVING
91 VERTICAL FLIPPING
92 YO-YO
93 FIRE KEY
94 TRIPLE CLICK
95 DPI SWITCH
96 NORMAL PLAY
97 TIMES
98 ALWAYS REPEAT
99 REPEAT ON PRESSED
100 POLLING RATE
101 CURSOR SPEED
102 VERTICAL SCROLL SPEED
103 DOUBLE CLICK SPEED
104 DPI LEVEL
105 DPI INDICATOR LED
106 DEFAULT
107 APPLY
108 SCROLL SWAP
109 SCROLL UP
110 SCROLL DOWN
111 LED CONTROL
112 RENAME
113 ALL RESET
114 ALL SAVE
115 Start with the desktop
"""

GERMAN = """
1 OPTIONEN
2 SCHLEIFE
3 GESCHWINDIGKEIT
4 HELLIGKEIT
5 RICHTUNG
6 MALEN
7 EFFEKTE
8 BENUTZER 1
9 BENUTZER 2
10 BENUTZER 3
11 BENUTZER 4
12 BENUTZER 5
13 STATISCH
14 ATMEN
15 WELLE
16 REAKTIV ABDUNKELN
17 LAUFLICHT
18 KRÄUSELN
19 REAKTIV AUFHELLEN
20 NEON
21 LAUFLICHT BUNT
22 REGEN
23 LAUFLICHT KREIS
24 SCHEINWERFER
25 ROTATION
26 DESIGN
27 TON
28 ANIMATION
29 SPRACHE
30 HINTERGRUND
31 AN
32 AUS
33 TEXT
34 GRÖSSE
35 FARBE
36 HELLIGKEIT
37 NORMAL
38 GRÖSSER
39 DESIGN 1
40 DESIGN 2
41 DESIGN 3
42 DESIGN 4
43 DESIGN 5
44 MAKRO
45 AKTION
46 TASTATUR
47 MAUS
48 MEDIEN
49 TASTENKOMBINATION
50 MAKRO
51 LINKS
52 RECHTS
53 MITTE
54 B4
55 B5
56 NÄCHSTER TITEL
57 VORHERIGER TITEL
58 STOPP
59 WIEDERGABE / PAUSE
60 STUMM
61 LAUTER
62 LEISER
63 MEDIENAUSWAHL
64 E-MAIL
65 RECHNER
66 ARBEITSPLATZ
67 WEB-SUCHE
68 WEB-STARTSEITE
69 WEB ZURÜCK
70 WEB VOR
71 WEB STOPP
72 WEB AKTUALISIEREN
73 WEB FAVORITEN
74 TASTE
75 MAKRO
76 FARBE
77 ZURÜCKSETZEN
78 ABBRECHEN
79 SPIELMODUS
80 LÖSCHEN
81 AUSSCHNEIDEN
82 EINFÜGEN
83 KOPIEREN
84 LADEN
85 SPEICHERN
86 SENSOR
87 LED BEIM EINSCHALTEN
88 FUNKELN
89 GLEITEN
90 FINGERBEWEGUNG
91 VERTIKAL KIPPEN
92 JO-JO
93 FEUERTASTE
94 DREIFACHKLICK
95 DPI-UMSCHALTUNG
96 NORMALE WIEDERGABE
97 MAL
98 IMMER WIEDERHOLEN
99 WIEDERHOLEN BEI DRUCK
100 ABFRAGERATE
101 ZEIGERGESCHWINDIGKEIT
102 VERTIKALE SCROLLGESCHWINDIGKEIT
103 DOPPELKLICKGESCHWINDIGKEIT
104 DPI-STUFE
105 DPI-ANZEIGE-LED
106 STANDARD
107 ÜBERNEHMEN
108 SCROLLRICHTUNG TAUSCHEN
109 NACH OBEN SCROLLEN
110 NACH UNTEN SCROLLEN
111 LED-STEUERUNG
112 UMBENENNEN
113 ALLES ZURÜCKSETZEN
114 ALLES SPEICHERN
115 Mit dem Desktop starten
"""

SPANISH = """
1 OPCIONES
2 BUCLE
3 VELOCIDAD
4 BRILLO
5 DIRECCIÓN
6 PINTURA
7 EFECTOS
8 PERSONALIZADO 1
9 PERSONALIZADO 2
10 PERSONALIZADO 3
11 PERSONALIZADO 4
12 PERSONALIZADO 5
13 ESTÁTICO
14 RESPIRACIÓN
15 ONDA
16 OSCURECER REACTIVO
17 MARQUESINA
18 ONDULACIÓN
19 ILUMINAR REACTIVO
20 NEÓN
21 MARQUESINA DE COLORES
22 LLUVIA
23 MARQUESINA CIRCULAR
24 FOCO
25 ROTACIÓN
26 TEMA
27 SONIDO
28 ANIMACIÓN
29 IDIOMA
30 FONDO
31 ACTIVADO
32 DESACTIVADO
33 TEXTO
34 TAMAÑO
35 COLOR
36 BRILLO
37 NORMAL
38 MÁS GRANDE
39 TEMA 1
40 TEMA 2
41 TEMA 3
42 TEMA 4
43 TEMA 5
44 MACRO
45 ACCIÓN
46 TECLADO
47 RATÓN
48 MULTIMEDIA
49 COMBINACIÓN
50 MACRO
51 IZQUIERDO
52 DERECHO
53 CENTRAL
54 B4
55 B5
56 PISTA SIGUIENTE
57 PISTA ANTERIOR
58 DETENER
59 REPRODUCIR / PAUSA
60 SILENCIO
61 SUBIR VOLUMEN
62 BAJAR VOLUMEN
63 SELECCIÓN DE MEDIOS
64 CORREO
65 CALCULADORA
66 MI PC
67 BÚSQUEDA WEB
68 INICIO WEB
69 WEB ATRÁS
70 WEB ADELANTE
71 WEB DETENER
72 WEB ACTUALIZAR
73 WEB FAVORITOS
74 TECLA
75 MACRO
76 COLOR
77 RESTABLECER
78 CANCELAR
79 MODO JUEGO
80 ELIMINAR
81 CORTAR
82 PEGAR
83 COPIAR
84 CARGAR
85 GUARDAR
86 SENSOR
87 LED AL ENCENDER
88 CENTELLEO
89 DESLIZAMIENTO
90 MOVIMIENTO DE DEDO
91 VOLTEO VERTICAL
92 YOYÓ
93 TECLA DE DISPARO
94 TRIPLE CLIC
95 CAMBIO DE DPI
96 REPRODUCCIÓN NORMAL
97 VECES
98 REPETIR SIEMPRE
99 REPETIR AL PULSAR
100 TASA DE SONDEO
101 VELOCIDAD DEL CURSOR
102 VELOCIDAD DE DESPLAZAMIENTO VERTICAL
103 VELOCIDAD DE DOBLE CLIC
104 NIVEL DE DPI
105 LED INDICADOR DE DPI
106 PREDETERMINADO
107 APLICAR
108 INVERTIR DESPLAZAMIENTO
109 DESPLAZAR ARRIBA
110 DESPLAZAR ABAJO
111 CONTROL LED
112 CAMBIAR NOMBRE
113 RESTABLECER TODO
114 GUARDAR TODO
115 Iniciar con el escritorio
"""

FRENCH = """
1 OPTIONS
2 BOUCLE
3 VITESSE
4 LUMINOSITÉ
5 DIRECTION
6 PEINTURE
7 EFFETS
8 PERSONNALISÉ 1
9 PERSONNALISÉ 2
10 PERSONNALISÉ 3
11 PERSONNALISÉ 4
12 PERSONNALISÉ 5
13 STATIQUE
14 RESPIRATION
15 VAGUE
16 ASSOMBRISSEMENT RÉACTIF
17 DÉFILEMENT
18 ONDULATION
19 ÉCLAIRCISSEMENT RÉACTIF
20 NÉON
21 DÉFILEMENT COLORÉ
22 PLUIE
23 DÉFILEMENT CIRCULAIRE
24 PROJECTEUR
25 ROTATION
26 THÈME
27 SON
28 ANIMATIONS
29 LANGUE
30 ARRIÈRE-PLAN
31 ACTIVÉ
32 DÉSACTIVÉ
33 TEXTE
34 TAILLE
35 COULEUR
36 LUMINOSITÉ
37 NORMAL
38 PLUS GRAND
39 THÈME 1
40 THÈME 2
41 THÈME 3
42 THÈME 4
43 THÈME 5
44 MACRO
45 ACTION
46 CLAVIER
47 SOURIS
48 MULTIMÉDIA
49 COMBINAISON
50 MACRO
51 GAUCHE
52 DROITE
53 MILIEU
54 B4
55 B5
56 PISTE SUIVANTE
57 PISTE PRÉCÉDENTE
58 ARRÊT
59 LECTURE / PAUSE
60 MUET
61 MONTER LE VOLUME
62 BAISSER LE VOLUME
63 SÉLECTION MÉDIA
64 COURRIER
65 CALCULATRICE
66 POSTE DE TRAVAIL
67 RECHERCHE WEB
68 ACCUEIL WEB
69 WEB PRÉCÉDENT
70 WEB SUIVANT
71 WEB ARRÊT
72 WEB ACTUALISER
73 WEB FAVORIS
74 TOUCHE
75 MACRO
76 COULEUR
77 RÉINITIALISER
78 ANNULER
79 MODE JEU
80 SUPPRIMER
81 COUPER
82 COLLER
83 COPIER
84 CHARGER
85 ENREGISTRER
86 CAPTEUR
87 LED À LA MISE SOUS TENSION
88 SCINTILLEMENT
89 GLISSEMENT
90 MOUVEMENT DU DOIGT
91 BASCULE VERTICALE
92 YO-YO
93 TOUCHE DE TIR
94 TRIPLE CLIC
95 CHANGEMENT DPI
96 LECTURE NORMALE
97 FOIS
98 RÉPÉTER TOUJOURS
99 RÉPÉTER À L'APPUI
100 TAUX D'INTERROGATION
101 VITESSE DU CURSEUR
102 VITESSE DE DÉFILEMENT VERTICAL
103 VITESSE DU DOUBLE-CLIC
104 NIVEAU DPI
105 LED INDICATEUR DPI
106 PAR DÉFAUT
107 APPLIQUER
108 INVERSER LE DÉFILEMENT
109 DÉFILER VERS LE HAUT
110 DÉFILER VERS LE BAS
111 CONTRÔLE LED
112 RENOMMER
113 TOUT RÉINITIALISER
114 TOUT ENREGISTRER
115 Démarrer avec le bureau
"""

RUSSIAN = """
1 ПАРАМЕТРЫ
2 ЦИКЛ
3 СКОРОСТЬ
4 ЯРКОСТЬ
5 НАПРАВЛЕНИЕ
6 РИСОВАНИЕ
7 ЭФФЕКТЫ
8 ПОЛЬЗОВАТЕЛЬСКИЙ 1
9 ПОЛЬЗОВАТЕЛЬСКИЙ 2
10 ПОЛЬЗОВАТЕЛЬСКИЙ 3
11 ПОЛЬЗОВАТЕЛЬСКИЙ 4
12 ПОЛЬЗОВАТЕЛЬСКИЙ 5
13 СТАТИКА
14 ДЫХАНИЕ
15 ВОЛНА
16 РЕАКТИВНОЕ ЗАТУХАНИЕ
17 БЕГУЩАЯ СТРОКА
18 РЯБЬ
19 РЕАКТИВНАЯ ПОДСВЕТКА
20 НЕОН
21 ЦВЕТНАЯ БЕГУЩАЯ СТРОКА
22 ДОЖДЬ
23 БЕГУЩИЙ КРУГ
24 ПРОЖЕКТОР
25 ВРАЩЕНИЕ
26 ТЕМА
27 ЗВУК
28 АНИМАЦИЯ
29 ЯЗЫК
30 ФОН
31 ВКЛ
32 ВЫКЛ
33 ТЕКСТ
34 РАЗМЕР
35 ЦВЕТ
36 ЯРКОСТЬ
37 ОБЫЧНЫЙ
38 КРУПНЫЙ
39 ТЕМА 1
40 ТЕМА 2
41 ТЕМА 3
42 ТЕМА 4
43 ТЕМА 5
44 МАКРОС
45 ДЕЙСТВИЕ
46 КЛАВИАТУРА
47 МЫШЬ
48 МЕДИА
49 КОМБИНАЦИЯ
50 МАКРОС
51 ЛЕВАЯ
52 ПРАВАЯ
53 СРЕДНЯЯ
54 B4
55 B5
56 СЛЕДУЮЩИЙ ТРЕК
57 ПРЕДЫДУЩИЙ ТРЕК
58 СТОП
59 ВОСПРОИЗВЕДЕНИЕ / ПАУЗА
60 БЕЗ ЗВУКА
61 ГРОМЧЕ
62 ТИШЕ
63 ВЫБОР МЕДИА
64 ПОЧТА
65 КАЛЬКУЛЯТОР
66 МОЙ КОМПЬЮТЕР
67 ПОИСК В ИНТЕРНЕТЕ
68 ДОМАШНЯЯ СТРАНИЦА
69 ВЕБ НАЗАД
70 ВЕБ ВПЕРЁД
71 ВЕБ СТОП
72 ВЕБ ОБНОВИТЬ
73 ВЕБ ИЗБРАННОЕ
74 КЛАВИША
75 МАКРОС
76 ЦВЕТ
77 СБРОС
78 ОТМЕНА
79 ИГРОВОЙ РЕЖИМ
80 УДАЛИТЬ
81 ВЫРЕЗАТЬ
82 ВСТАВИТЬ
83 КОПИРОВАТЬ
84 ЗАГРУЗИТЬ
85 СОХРАНИТЬ
86 ДАТЧИК
87 ПОДСВЕТКА ПРИ ВКЛЮЧЕНИИ
88 МЕРЦАНИЕ
89 СКОЛЬЖЕНИЕ
90 ДВИЖЕНИЕ ПАЛЬЦА
91 ВЕРТИКАЛЬНЫЙ ПЕРЕВОРОТ
92 ЙО-ЙО
93 КЛАВИША ОГНЯ
94 ТРОЙНОЙ ЩЕЛЧОК
95 ПЕРЕКЛЮЧЕНИЕ DPI
96 ОБЫЧНОЕ ВОСПРОИЗВЕДЕНИЕ
97 РАЗ
98 ПОВТОРЯТЬ ВСЕГДА
99 ПОВТОР ПРИ НАЖАТИИ
100 ЧАСТОТА ОПРОСА
101 СКОРОСТЬ КУРСОРА
102 СКОРОСТЬ ВЕРТИКАЛЬНОЙ ПРОКРУТКИ
103 СКОРОСТЬ ДВОЙНОГО ЩЕЛЧКА
104 УРОВЕНЬ DPI
105 ИНДИКАТОР DPI
106 ПО УМОЛЧАНИЮ
107 ПРИМЕНИТЬ
108 ИНВЕРСИЯ ПРОКРУТКИ
109 ПРОКРУТКА ВВЕРХ
110 ПРОКРУТКА ВНИЗ
111 УПРАВЛЕНИЕ ПОДСВЕТКОЙ
112 ПЕРЕИМЕНОВАТЬ
113 СБРОСИТЬ ВСЁ
114 СОХРАНИТЬ ВСЁ
115 Запускать с рабочим столом
"""

CHINESE_SIMPLIFIED = """
1 选项
2 循环
3 速度
4 亮度
5 方向
6 绘制
7 灯效
8 自定义 1
9 自定义 2
10 自定义 3
11 自定义 4
12 自定义 5
13 常亮
14 呼吸
15 波浪
16 感应熄灭
17 跑马灯
18 涟漪
19 感应点亮
20 霓虹
21 彩色跑马灯
22 雨滴
23 环形跑马灯
24 聚光灯
25 旋转
26 皮肤
27 声音
28 动画
29 语言
30 背景
31 开
32 关
33 文字
34 大小
35 颜色
36 亮度
37 正常
38 较大
39 皮肤 1
40 皮肤 2
41 皮肤 3
42 皮肤 4
43 皮肤 5
44 宏
45 动作
46 键盘
47 鼠标
48 多媒体
49 组合键
50 宏
51 左键
52 右键
53 中键
54 B4
55 B5
56 下一曲
57 上一曲
58 停止
59 播放 / 暂停
60 静音
61 音量加
62 音量减
63 媒体选择
64 邮件
65 计算器
66 我的电脑
67 网页搜索
68 网页主页
69 网页后退
70 网页前进
71 网页停止
72 网页刷新
73 网页收藏夹
74 按键
75 宏
76 颜色
77 重置
78 取消
79 游戏模式
80 删除
81 剪切
82 粘贴
83 复制
84 载入
85 保存
86 传感器
87 开机灯效
88 闪烁
89 滑行
90 手指移动
91 垂直翻转
92 溜溜球
93 连发键
94 三连击
95 DPI 切换
96 普通播放
97 次
98 一直重复
99 按下时重复
100 回报率
101 指针速度
102 垂直滚动速度
103 双击速度
104 DPI 档位
105 DPI 指示灯
106 默认
107 应用
108 滚轮反转
109 向上滚动
110 向下滚动
111 灯光控制
112 重命名
113 全部重置
114 全部保存
115 随桌面启动
"""

CHINESE_TRADITIONAL = """
1 選項
2 循環
3 速度
4 亮度
5 方向
6 繪製
7 燈效
8 自訂 1
9 自訂 2
10 自訂 3
11 自訂 4
12 自訂 5
13 恆亮
14 呼吸
15 波浪
16 感應熄滅
17 跑馬燈
18 漣漪
19 感應點亮
20 霓虹
21 彩色跑馬燈
22 雨滴
23 環形跑馬燈
24 聚光燈
25 旋轉
26 外觀
27 聲音
28 動畫
29 語言
30 背景
31 開
32 關
33 文字
34 大小
35 顏色
36 亮度
37 正常
38 較大
39 外觀 1
40 外觀 2
41 外觀 3
42 外觀 4
43 外觀 5
44 巨集
45 動作
46 鍵盤
47 滑鼠
48 多媒體
49 組合鍵
50 巨集
51 左鍵
52 右鍵
53 中鍵
54 B4
55 B5
56 下一首
57 上一首
58 停止
59 播放 / 暫停
60 靜音
61 音量增加
62 音量減少
63 媒體選擇
64 郵件
65 小算盤
66 我的電腦
67 網頁搜尋
68 網頁首頁
69 網頁上一頁
70 網頁下一頁
71 網頁停止
72 網頁重新整理
73 網頁我的最愛
74 按鍵
75 巨集
76 顏色
77 重設
78 取消
79 遊戲模式
80 刪除
81 剪下
82 貼上
83 複製
84 載入
85 儲存
86 感應器
87 開機燈效
88 閃爍
89 滑行
90 手指移動
91 垂直翻轉
92 溜溜球
93 連發鍵
94 三連擊
95 DPI 切換
96 一般播放
97 次
98 持續重複
99 按下時重複
100 回報率
101 游標速度
102 垂直捲動速度
103 按兩下速度
104 DPI 段位
105 DPI 指示燈
106 預設
107 套用
108 滾輪反轉
109 向上捲動
110 向下捲動
111 燈光控制
112 重新命名
113 全部重設
114 全部儲存
115 隨桌面啟動
"""

JAPANESE = """
1 オプション
2 ループ
3 速度
4 明るさ
5 方向
6 ペイント
7 エフェクト
8 ユーザー定義 1
9 ユーザー定義 2
10 ユーザー定義 3
11 ユーザー定義 4
12 ユーザー定義 5
13 スタティック
14 ブリージング
15 ウェーブ
16 リアクティブ消灯
17 マーキー
18 リップル
19 リアクティブ点灯
20 ネオン
21 カラフルマーキー
22 レイン
23 サークルマーキー
24 スポットライト
25 ローテーション
26 スキン
27 サウンド
28 アニメーション
29 言語
30 背景
31 オン
32 オフ
33 テキスト
34 サイズ
35 カラー
36 明るさ
37 標準
38 大きめ
39 スキン 1
40 スキン 2
41 スキン 3
42 スキン 4
43 スキン 5
44 マクロ
45 アクション
46 キーボード
47 マウス
48 メディア
49 コンボキー
50 マクロ
51 左
52 右
53 中央
54 B4
55 B5
56 次のトラック
57 前のトラック
58 停止
59 再生 / 一時停止
60 ミュート
61 音量を上げる
62 音量を下げる
63 メディア選択
64 メール
65 電卓
66 マイコンピューター
67 ウェブ検索
68 ウェブホーム
69 ウェブ戻る
70 ウェブ進む
71 ウェブ停止
72 ウェブ更新
73 ウェブお気に入り
74 キー
75 マクロ
76 カラー
77 リセット
78 キャンセル
79 ゲームモード
80 削除
81 切り取り
82 貼り付け
83 コピー
84 読み込み
85 保存
86 センサー
87 起動時LED
88 トゥインクル
89 グライド
90 フィンガームーブ
91 垂直フリップ
92 ヨーヨー
93 連射キー
94 トリプルクリック
95 DPI切り替え
96 通常再生
97 回
98 常にリピート
99 押している間リピート
100 ポーリングレート
101 カーソル速度
102 垂直スクロール速度
103 ダブルクリック速度
104 DPIレベル
105 DPIインジケーターLED
106 デフォルト
107 適用
108 スクロール反転
109 上スクロール
110 下スクロール
111 LED制御
112 名前の変更
113 すべてリセット
114 すべて保存
115 デスクトップと同時に起動
"""

KOREAN = """
1 옵션
2 반복
3 속도
4 밝기
5 방향
6 페인팅
7 효과
8 사용자 정의 1
9 사용자 정의 2
10 사용자 정의 3
11 사용자 정의 4
12 사용자 정의 5
13 고정
14 숨쉬기
15 물결
16 반응형 어둡게
17 마키
18 파문
19 반응형 밝게
20 네온
21 컬러 마키
22 빗방울
23 원형 마키
24 스포트라이트
25 회전
26 스킨
27 소리
28 애니메이션
29 언어
30 배경
31 켜기
32 끄기
33 텍스트
34 크기
35 색상
36 밝기
37 보통
38 크게
39 스킨 1
40 스킨 2
41 스킨 3
42 스킨 4
43 스킨 5
44 매크로
45 동작
46 키보드
47 마우스
48 미디어
49 조합 키
50 매크로
51 왼쪽
52 오른쪽
53 가운데
54 B4
55 B5
56 다음 트랙
57 이전 트랙
58 정지
59 재생 / 일시정지
60 음소거
61 볼륨 높이기
62 볼륨 낮추기
63 미디어 선택
64 메일
65 계산기
66 내 컴퓨터
67 웹 검색
68 웹 홈
69 웹 뒤로
70 웹 앞으로
71 웹 중지
72 웹 새로 고침
73 웹 즐겨찾기
74 키
75 매크로
76 색상
77 초기화
78 취소
79 게임 모드
80 삭제
81 잘라내기
82 붙여넣기
83 복사
84 불러오기
85 저장
86 센서
87 전원 LED
88 반짝임
89 글라이딩
90 손가락 이동
91 세로 뒤집기
92 요요
93 연사 키
94 트리플 클릭
95 DPI 전환
96 일반 재생
97 회
98 항상 반복
99 누르는 동안 반복
100 폴링 레이트
101 커서 속도
102 세로 스크롤 속도
103 더블 클릭 속도
104 DPI 단계
105 DPI 표시 LED
106 기본값
107 적용
108 스크롤 반전
109 위로 스크롤
110 아래로 스크롤
111 LED 제어
112 이름 바꾸기
113 모두 초기화
114 모두 저장
115 데스크톱과 함께 시작
"""

# msg/0 and msg/1: a macro longer than its slot is cut to the slot's 128 bytes.
# msg/2 and msg/3: a picture cannot be opened; the program appends the path.
PACKS = [
    ('031000', 'DejaVu Sans', ENGLISH, [
        'Macro too long',
        'This macro is too long for one macro slot of the keyboard. Only its first '
        '128 bytes are sent, so it may not play to the end.',
        'Cannot open file',
        'This picture file cannot be opened: ']),
    ('042000', 'DejaVu Sans', GERMAN, [
        'Makro zu lang',
        'Dieses Makro ist für einen Makroplatz der Tastatur zu lang. Nur die ersten '
        '128 Bytes werden gesendet, daher wird es eventuell nicht bis zum Ende abgespielt.',
        'Datei kann nicht geöffnet werden',
        'Diese Bilddatei kann nicht geöffnet werden: ']),
    ('111000', 'DejaVu Sans', SPANISH, [
        'Macro demasiado larga',
        'Esta macro es demasiado larga para una posición de macro del teclado. Solo se '
        'envían sus primeros 128 bytes, por lo que puede no reproducirse hasta el final.',
        'No se puede abrir el archivo',
        'No se puede abrir este archivo de imagen: ']),
    ('037000', 'DejaVu Sans', FRENCH, [
        'Macro trop longue',
        'Cette macro est trop longue pour un emplacement de macro du clavier. Seuls ses '
        '128 premiers octets sont envoyés ; elle risque de ne pas être jouée jusqu\'au bout.',
        'Impossible d\'ouvrir le fichier',
        'Impossible d\'ouvrir ce fichier image : ']),
    ('096000', 'DejaVu Sans', RUSSIAN, [
        'Макрос слишком длинный',
        'Этот макрос слишком длинный для одной ячейки макросов клавиатуры. Отправлены '
        'только первые 128 байт, поэтому он может воспроизводиться не полностью.',
        'Не удаётся открыть файл',
        'Не удаётся открыть файл изображения: ']),
    ('025044', 'Noto Sans CJK SC', CHINESE_SIMPLIFIED, [
        '宏过长',
        '此宏超出键盘单个宏位置的容量，只发送前 128 字节，可能无法完整播放。',
        '无法打开文件',
        '无法打开此图片文件：']),
    ('025208', 'Noto Sans CJK TC', CHINESE_TRADITIONAL, [
        '巨集過長',
        '此巨集超出鍵盤單一巨集位置的容量，只會傳送前 128 位元組，可能無法完整播放。',
        '無法開啟檔案',
        '無法開啟此圖片檔案：']),
    ('059000', 'Noto Sans CJK JP', JAPANESE, [
        'マクロが長すぎます',
        'このマクロはキーボードの1つのマクロスロットには長すぎます。最初の128バイトのみ'
        '送信されるため、最後まで再生されない場合があります。',
        'ファイルを開けません',
        'この画像ファイルを開けません：']),
    ('066000', 'Noto Sans CJK KR', KOREAN, [
        '매크로가 너무 김',
        '이 매크로는 키보드의 매크로 슬롯 하나에 비해 너무 깁니다. 처음 128바이트만 '
        '전송되므로 끝까지 재생되지 않을 수 있습니다.',
        '파일을 열 수 없음',
        '이 그림 파일을 열 수 없습니다: ']),
]

# [status]: the native side's status lines (the window's bottom line and the
# tray's tool tip), by name. %1, %2, ... are filled in by the program: the
# keyboard's error and the udev rule command; for the capture lines the
# source, the reason it was chosen, the error and the command.
STATUS_KEYS = [
    'keyboardConnected', 'keyboardNotFound', 'keyboardNotAccessible', 'installationDamaged',
    'captureX11', 'captureEvdev', 'captureAs', 'captureNoNodes', 'captureNotAccessible',
    'captureFailed', 'reasonRequestedX11', 'reasonRequestedEvdev', 'reasonWaylandDisplay',
    'reasonWaylandSession', 'reasonNoXInput2', 'reasonX11',
    'applySent', 'applyNotConnected', 'applyNotAccessible', 'applyBusy', 'applyNoReply',
    'trayShow', 'trayAbout', 'aboutTitle', 'aboutProgram', 'aboutFirmware', 'aboutLayout',
    'aboutKeyboard', 'aboutUserFiles', 'aboutReadme', 'aboutOpenFolder', 'aboutClose', 'aboutUnknown',
    'confirmLoadTitle', 'confirmLoadText', 'confirmResetTitle', 'confirmResetText',
    'confirmAllResetTitle', 'confirmAllResetText', 'confirmReplace', 'confirmReset', 'confirmCancel',
    'profileSaved', 'profileSaveFailed', 'profileLoaded', 'profileLoadFailed',
    # Names screen readers give the scene's picture-only controls.
    'a11ySettings', 'a11yMinimize', 'a11yRecord', 'a11yStop', 'a11yAddMouse', 'a11yAddKey',
    'a11yAddDelay', 'a11yDelay', 'a11ySwatch', 'a11ySpectrum', 'a11yDirectionLeft', 'a11yDirectionRight',
    # Edits not applied yet, the result line's Undo, the first-start guide, the
    # gaming-mode lock.
    'pendingTitle', 'pendingText', 'pendingApply', 'pendingDiscard', 'pendingBadge', 'guideTitle',
    'guideStep1', 'guideStep2', 'guideStep3', 'guideNext', 'guideBack', 'guideDone', 'guideStepOf',
    'aboutGuide', 'lockText', 'lockTurnOn', 'resultUndo',
    # Owed changes set aside at start, the keyboard held by korvanctl, a
    # recording stopped at its limit.
    'unsentSetAside', 'keyboardHeldBy', 'macroRecordFull',
]

STATUS = {
    '031000': [
        'Keyboard connected.',
        'Keyboard not found: connect the Korvan Gaming Keyboard; it is picked up as soon as it is plugged in.',
        'Keyboard found but not accessible (%1): install the udev rule (%2), then replug the keyboard.',
        'The installation is damaged (modules/setting/HWDef.bin cannot be read): settings are not '
        'stored until the program is installed again.',
        'Key capture: X11 (XInput2)',
        "Key capture: the keyboard's own input nodes",
        '%1, as %2.',
        '%1, as %2; the keyboard has none yet, they are read as soon as it is plugged in.',
        '%1, as %2; they are not accessible (%3): install the udev rule (%4), then replug the keyboard.',
        '%1, as %2; it cannot start (%3): keys typed elsewhere are not seen.',
        '--input-source=x11 was given',
        '--input-source=evdev was given',
        'this is a Wayland session (WAYLAND_DISPLAY is set)',
        'this is a Wayland session (XDG_SESSION_TYPE=wayland)',
        'no X server with XInput2 answers',
        'this is an X11 session with XInput2',
        'Saved to %1 and sent to the keyboard.',
        'Saved to %1. The keyboard is not connected: it gets these changes when it is plugged in.',
        'Saved to %1. The keyboard cannot be opened: it gets these changes once it can.',
        'Saved to %1, but the keyboard was busy: it gets these changes at the next connection, or apply again.',
        'Saved to %1, but the keyboard did not answer: it gets these changes at the next connection, or apply again.',
        'Show',
        'About',
        'About Korvan Gaming Keyboard',
        'Program version',
        'Firmware version',
        'Layout mode',
        'Keyboard',
        'Your settings, profiles and macros',
        'Manual',
        'Open the folder',
        'Close',
        'not read yet',
        'Replace %1?',
        '%1 is replaced by %2. Ctrl+Z takes it back.',
        'Reset %1?',
        '%1 goes back to the factory settings. Ctrl+Z takes it back.',
        'Reset all pages of %1?',
        'The pages show the factory settings of the keys and the lighting of %1; they reach the keyboard when applied, and Ctrl+Z then takes them back.',
        'Replace',
        'Reset',
        'Cancel',
        '%1 saved as %2.',
        '%1 could not be saved as %2.',
        '%1 now holds %2.',
        '%2 could not be read: %1 is kept as it was.',
        'Settings',
        'Minimise',
        'Record',
        'Stop',
        'Add the mouse action',
        'Add the key',
        'Add the delay',
        'Delay in milliseconds',
        'Colour %1',
        'Colour spectrum',
        'Left',
        'Right',
        'Apply your changes?',
        'Not applied yet: %1. Apply sends them to the keyboard; Discard drops them.',
        'Apply',
        'Discard',
        '%1 changes not applied',
        'Getting started',
        'The pages are on the left: %1 gives keys new functions, %2 records macros, %3 and %4 set the lighting. The profiles are on the right; the gear opens the settings.',
        'Changes reach the keyboard when they are applied: ✓ on a page applies that page, %1 applies every page. A number on ✓ counts the changes not applied yet, and Ctrl+Z takes the last change back.',
        'To give a key a new function: open %1 and turn on %2, click the key on the keyboard picture, choose its new function in the lists above it, then press ✓.',
        'Next',
        'Back',
        'Done',
        '%1 of %2',
        'Show the first-start guide',
        'Keys get new functions only with %1 on.',
        'Turn it on',
        'Undo',
        'Changes stored while the keyboard was away could not be read back (%1): none of them was sent, and the record is kept as %2.',
        '%1 (pid %2) is using the keyboard; stop it or wait.',
        'The recording stopped at %1 steps, as many as a recording takes; what it holds is saved.',
    ],
    '042000': [
        'Tastatur verbunden.',
        'Tastatur nicht gefunden: Schließen Sie die Korvan Gaming Keyboard an; sie wird erkannt, sobald sie eingesteckt ist.',
        'Tastatur gefunden, aber kein Zugriff (%1): Installieren Sie die udev-Regel (%2) und stecken Sie die Tastatur neu ein.',
        'Die Installation ist beschädigt (modules/setting/HWDef.bin kann nicht gelesen werden): '
        'Einstellungen werden erst nach einer Neuinstallation gespeichert.',
        'Tastenerfassung: X11 (XInput2)',
        'Tastenerfassung: die Eingabegeräte der Tastatur selbst',
        '%1, da %2.',
        '%1, da %2; die Tastatur hat noch keine, sie werden gelesen, sobald sie eingesteckt ist.',
        '%1, da %2; kein Zugriff (%3): Installieren Sie die udev-Regel (%4) und stecken Sie die Tastatur neu ein.',
        '%1, da %2; sie kann nicht starten (%3): Tasten in anderen Programmen werden nicht erfasst.',
        '--input-source=x11 angegeben wurde',
        '--input-source=evdev angegeben wurde',
        'dies eine Wayland-Sitzung ist (WAYLAND_DISPLAY ist gesetzt)',
        'dies eine Wayland-Sitzung ist (XDG_SESSION_TYPE=wayland)',
        'kein X-Server mit XInput2 antwortet',
        'dies eine X11-Sitzung mit XInput2 ist',
        'In %1 gespeichert und an die Tastatur gesendet.',
        'In %1 gespeichert. Die Tastatur ist nicht verbunden: Sie erhält diese Änderungen, sobald sie eingesteckt ist.',
        'In %1 gespeichert. Die Tastatur kann nicht geöffnet werden: Sie erhält diese Änderungen, sobald das möglich ist.',
        'In %1 gespeichert, aber die Tastatur war beschäftigt: Sie erhält diese Änderungen bei der nächsten Verbindung, oder übernehmen Sie sie erneut.',
        'In %1 gespeichert, aber die Tastatur hat nicht geantwortet: Sie erhält diese Änderungen bei der nächsten Verbindung, oder übernehmen Sie sie erneut.',
        'Anzeigen',
        'Über',
        'Über Korvan Gaming Keyboard',
        'Programmversion',
        'Firmware-Version',
        'Layout-Modus',
        'Tastatur',
        'Ihre Einstellungen, Profile und Makros',
        'Handbuch',
        'Ordner öffnen',
        'Schließen',
        'noch nicht gelesen',
        '%1 ersetzen?',
        '%1 wird durch %2 ersetzt. Strg+Z macht es rückgängig.',
        '%1 zurücksetzen?',
        '%1 wird auf die Werkseinstellungen zurückgesetzt. Strg+Z macht es rückgängig.',
        'Alle Seiten von %1 zurücksetzen?',
        'Die Seiten zeigen die Werkseinstellungen der Tasten und der Beleuchtung von %1; sie erreichen die Tastatur beim Übernehmen, und Strg+Z macht es dann rückgängig.',
        'Ersetzen',
        'Zurücksetzen',
        'Abbrechen',
        '%1 gespeichert als %2.',
        '%1 konnte nicht als %2 gespeichert werden.',
        '%1 enthält jetzt %2.',
        '%2 konnte nicht gelesen werden: %1 bleibt unverändert.',
        'Einstellungen',
        'Minimieren',
        'Aufnehmen',
        'Stopp',
        'Mausaktion hinzufügen',
        'Taste hinzufügen',
        'Verzögerung hinzufügen',
        'Verzögerung in Millisekunden',
        'Farbe %1',
        'Farbspektrum',
        'Links',
        'Rechts',
        'Änderungen übernehmen?',
        'Noch nicht übernommen: %1. „Übernehmen“ sendet sie an die Tastatur, „Verwerfen“ lässt sie fallen.',
        'Übernehmen',
        'Verwerfen',
        '%1 Änderungen nicht übernommen',
        'Erste Schritte',
        'Links finden Sie die Seiten: %1 gibt Tasten neue Funktionen, %2 nimmt Makros auf, %3 und %4 stellen die Beleuchtung ein. Rechts stehen die Profile; das Zahnrad öffnet die Einstellungen.',
        'Änderungen erreichen die Tastatur, wenn sie übernommen werden: ✓ auf einer Seite übernimmt diese Seite, %1 alle Seiten. Eine Zahl am ✓ zählt die noch nicht übernommenen Änderungen, und Strg+Z nimmt die letzte Änderung zurück.',
        'So bekommt eine Taste eine neue Funktion: Öffnen Sie %1 und schalten Sie %2 ein, klicken Sie die Taste im Tastaturbild an, wählen Sie die neue Funktion in den Listen darüber und drücken Sie ✓.',
        'Weiter',
        'Zurück',
        'Fertig',
        '%1 von %2',
        'Einführung erneut zeigen',
        'Tasten erhalten neue Funktionen nur mit %1.',
        'Einschalten',
        'Rückgängig',
        'Änderungen, die gespeichert wurden, während die Tastatur fehlte, ließen sich nicht zurücklesen (%1): keine davon wurde gesendet, die Liste bleibt als %2 erhalten.',
        '%1 (PID %2) verwendet die Tastatur; beenden Sie es oder warten Sie.',
        'Die Aufnahme wurde bei %1 Schritten beendet, mehr nimmt eine Aufnahme nicht auf; das Aufgenommene ist gespeichert.',
    ],
    '111000': [
        'Teclado conectado.',
        'Teclado no encontrado: conecte el Korvan Gaming Keyboard; se detecta en cuanto se enchufa.',
        'Teclado encontrado pero sin acceso (%1): instale la regla udev (%2) y vuelva a conectar el teclado.',
        'La instalación está dañada (no se puede leer modules/setting/HWDef.bin): los ajustes no se '
        'guardan hasta que se vuelva a instalar el programa.',
        'Captura de teclas: X11 (XInput2)',
        'Captura de teclas: los nodos de entrada del propio teclado',
        '%1, porque %2.',
        '%1, porque %2; el teclado aún no tiene ninguno, se leen en cuanto se enchufa.',
        '%1, porque %2; no hay acceso a ellos (%3): instale la regla udev (%4) y vuelva a conectar el teclado.',
        '%1, porque %2; no puede iniciarse (%3): no se ven las teclas pulsadas en otros programas.',
        'se indicó --input-source=x11',
        'se indicó --input-source=evdev',
        'es una sesión Wayland (WAYLAND_DISPLAY está definido)',
        'es una sesión Wayland (XDG_SESSION_TYPE=wayland)',
        'ningún servidor X con XInput2 responde',
        'es una sesión X11 con XInput2',
        'Guardado en %1 y enviado al teclado.',
        'Guardado en %1. El teclado no está conectado: recibirá estos cambios en cuanto se enchufe.',
        'Guardado en %1. No se puede abrir el teclado: recibirá estos cambios en cuanto sea posible.',
        'Guardado en %1, pero el teclado estaba ocupado: recibirá estos cambios en la próxima conexión, o vuelva a aplicarlos.',
        'Guardado en %1, pero el teclado no respondió: recibirá estos cambios en la próxima conexión, o vuelva a aplicarlos.',
        'Mostrar',
        'Acerca de',
        'Acerca de Korvan Gaming Keyboard',
        'Versión del programa',
        'Versión del firmware',
        'Modo de distribución',
        'Teclado',
        'Sus ajustes, perfiles y macros',
        'Manual',
        'Abrir la carpeta',
        'Cerrar',
        'aún no leído',
        '¿Reemplazar %1?',
        '%1 se reemplaza por %2. Ctrl+Z lo deshace.',
        '¿Restablecer %1?',
        '%1 vuelve a los ajustes de fábrica. Ctrl+Z lo deshace.',
        '¿Restablecer todas las páginas de %1?',
        'Las páginas muestran los ajustes de fábrica de las teclas y la iluminación de %1; llegan al teclado al aplicarlos, y Ctrl+Z los deshace después.',
        'Reemplazar',
        'Restablecer',
        'Cancelar',
        '%1 guardado como %2.',
        'No se pudo guardar %1 como %2.',
        '%1 contiene ahora %2.',
        'No se pudo leer %2: %1 se mantiene como estaba.',
        'Configuración',
        'Minimizar',
        'Grabar',
        'Detener',
        'Añadir la acción del ratón',
        'Añadir la tecla',
        'Añadir el retardo',
        'Retardo en milisegundos',
        'Color %1',
        'Espectro de colores',
        'Izquierda',
        'Derecha',
        '¿Aplicar los cambios?',
        'Aún sin aplicar: %1. «Aplicar» los envía al teclado; «Descartar» los desecha.',
        'Aplicar',
        'Descartar',
        '%1 cambios sin aplicar',
        'Primeros pasos',
        'Las páginas están a la izquierda: %1 da nuevas funciones a las teclas, %2 graba macros, %3 y %4 ajustan la iluminación. Los perfiles están a la derecha; el engranaje abre los ajustes.',
        'Los cambios llegan al teclado cuando se aplican: ✓ en una página aplica esa página, %1 aplica todas. Un número sobre ✓ cuenta los cambios aún sin aplicar, y Ctrl+Z deshace el último cambio.',
        'Para dar a una tecla una nueva función: abra %1 y active %2, haga clic en la tecla en la imagen del teclado, elija su nueva función en las listas de arriba y pulse ✓.',
        'Siguiente',
        'Atrás',
        'Listo',
        '%1 de %2',
        'Mostrar la guía de inicio',
        'Las teclas reciben nuevas funciones solo con %1 activado.',
        'Activar',
        'Deshacer',
        'Los cambios guardados mientras el teclado no estaba no se pudieron volver a leer (%1): no se envió ninguno y el registro se conserva como %2.',
        '%1 (pid %2) está usando el teclado; deténgalo o espere.',
        'La grabación se detuvo en %1 pasos, el máximo que admite una grabación; lo grabado se ha guardado.',
    ],
    '037000': [
        'Clavier connecté.',
        'Clavier introuvable : branchez le Korvan Gaming Keyboard ; il est détecté dès qu\'il est branché.',
        'Clavier trouvé mais inaccessible (%1) : installez la règle udev (%2), puis rebranchez le clavier.',
        'L\'installation est endommagée (modules/setting/HWDef.bin illisible) : les réglages ne sont '
        'pas enregistrés tant que le programme n\'est pas réinstallé.',
        'Capture des touches : X11 (XInput2)',
        'Capture des touches : les nœuds d\'entrée du clavier lui-même',
        '%1, car %2.',
        '%1, car %2 ; le clavier n\'en a pas encore, ils sont lus dès qu\'il est branché.',
        '%1, car %2 ; ils sont inaccessibles (%3) : installez la règle udev (%4), puis rebranchez le clavier.',
        '%1, car %2 ; elle ne peut pas démarrer (%3) : les touches tapées ailleurs ne sont pas vues.',
        '--input-source=x11 a été indiqué',
        '--input-source=evdev a été indiqué',
        'c\'est une session Wayland (WAYLAND_DISPLAY est défini)',
        'c\'est une session Wayland (XDG_SESSION_TYPE=wayland)',
        'aucun serveur X avec XInput2 ne répond',
        'c\'est une session X11 avec XInput2',
        'Enregistré dans %1 et envoyé au clavier.',
        "Enregistré dans %1. Le clavier n'est pas connecté : il recevra ces modifications dès qu'il sera branché.",
        'Enregistré dans %1. Le clavier ne peut pas être ouvert : il recevra ces modifications dès que possible.',
        'Enregistré dans %1, mais le clavier était occupé : il recevra ces modifications à la prochaine connexion, ou appliquez-les à nouveau.',
        "Enregistré dans %1, mais le clavier n'a pas répondu : il recevra ces modifications à la prochaine connexion, ou appliquez-les à nouveau.",
        'Afficher',
        'À propos',
        'À propos de Korvan Gaming Keyboard',
        'Version du programme',
        'Version du micrologiciel',
        'Mode de disposition',
        'Clavier',
        'Vos réglages, profils et macros',
        'Manuel',
        'Ouvrir le dossier',
        'Fermer',
        'pas encore lu',
        'Remplacer %1 ?',
        '%1 est remplacé par %2. Ctrl+Z annule.',
        'Réinitialiser %1 ?',
        "%1 revient aux réglages d'usine. Ctrl+Z annule.",
        'Réinitialiser toutes les pages de %1 ?',
        "Les pages affichent les réglages d'usine des touches et de l'éclairage de %1 ; ils parviennent au clavier une fois appliqués, et Ctrl+Z les annule ensuite.",
        'Remplacer',
        'Réinitialiser',
        'Annuler',
        '%1 enregistré sous %2.',
        "Impossible d'enregistrer %1 sous %2.",
        '%1 contient maintenant %2.',
        'Impossible de lire %2 : %1 reste inchangé.',
        'Paramètres',
        'Réduire',
        'Enregistrer',
        'Arrêter',
        "Ajouter l'action de la souris",
        'Ajouter la touche',
        'Ajouter le délai',
        'Délai en millisecondes',
        'Couleur %1',
        'Spectre de couleurs',
        'Gauche',
        'Droite',
        'Appliquer vos modifications ?',
        'Pas encore appliqué : %1. « Appliquer » les envoie au clavier ; « Abandonner » les supprime.',
        'Appliquer',
        'Abandonner',
        '%1 modifications non appliquées',
        'Premiers pas',
        "Les pages sont à gauche : %1 donne de nouvelles fonctions aux touches, %2 enregistre des macros, %3 et %4 règlent l'éclairage. Les profils sont à droite ; l'engrenage ouvre les réglages.",
        'Les modifications arrivent au clavier quand elles sont appliquées : ✓ sur une page applique cette page, %1 applique toutes les pages. Un nombre sur ✓ compte les modifications non appliquées, et Ctrl+Z annule la dernière.',
        "Pour donner une nouvelle fonction à une touche : ouvrez %1 et activez %2, cliquez sur la touche dans l'image du clavier, choisissez sa nouvelle fonction dans les listes au-dessus, puis appuyez sur ✓.",
        'Suivant',
        'Précédent',
        'Terminé',
        '%1 sur %2',
        'Afficher le guide de démarrage',
        "Les touches ne reçoivent de nouvelles fonctions qu'avec %1 activé.",
        'Activer',
        'Défaire',
        "Les modifications enregistrées pendant l'absence du clavier n'ont pas pu être relues (%1) : aucune n'a été envoyée, et la liste est conservée sous %2.",
        '%1 (pid %2) utilise le clavier ; arrêtez-le ou patientez.',
        "L'enregistrement s'est arrêté à %1 étapes, le maximum pour un enregistrement ; son contenu est sauvegardé.",
    ],
    '096000': [
        'Клавиатура подключена.',
        'Клавиатура не найдена: подключите Korvan Gaming Keyboard; она будет обнаружена сразу после подключения.',
        'Клавиатура найдена, но нет доступа (%1): установите правило udev (%2) и переподключите клавиатуру.',
        'Установка повреждена (не удаётся прочитать modules/setting/HWDef.bin): настройки не '
        'сохраняются, пока программа не будет установлена заново.',
        'Захват клавиш: X11 (XInput2)',
        'Захват клавиш: собственные устройства ввода клавиатуры',
        '%1, так как %2.',
        '%1, так как %2; у клавиатуры их пока нет, они читаются сразу после подключения.',
        '%1, так как %2; к ним нет доступа (%3): установите правило udev (%4) и переподключите клавиатуру.',
        '%1, так как %2; запуск невозможен (%3): нажатия в других программах не видны.',
        'указан --input-source=x11',
        'указан --input-source=evdev',
        'это сеанс Wayland (задан WAYLAND_DISPLAY)',
        'это сеанс Wayland (XDG_SESSION_TYPE=wayland)',
        'ни один X-сервер с XInput2 не отвечает',
        'это сеанс X11 с XInput2',
        'Сохранено в %1 и отправлено на клавиатуру.',
        'Сохранено в %1. Клавиатура не подключена: она получит эти изменения, как только будет подключена.',
        'Сохранено в %1. Не удаётся открыть клавиатуру: она получит эти изменения, как только это станет возможно.',
        'Сохранено в %1, но клавиатура была занята: она получит эти изменения при следующем подключении, или примените их снова.',
        'Сохранено в %1, но клавиатура не ответила: она получит эти изменения при следующем подключении, или примените их снова.',
        'Показать',
        'О программе',
        'О программе Korvan Gaming Keyboard',
        'Версия программы',
        'Версия прошивки',
        'Режим раскладки',
        'Клавиатура',
        'Ваши настройки, профили и макросы',
        'Руководство',
        'Открыть папку',
        'Закрыть',
        'ещё не прочитано',
        'Заменить %1?',
        '%1 будет заменён на %2. Ctrl+Z отменяет это.',
        'Сбросить %1?',
        '%1 вернётся к заводским настройкам. Ctrl+Z отменяет это.',
        'Сбросить все страницы %1?',
        'Страницы показывают заводские настройки клавиш и подсветки %1; они попадут на клавиатуру после применения, и Ctrl+Z затем отменит это.',
        'Заменить',
        'Сбросить',
        'Отмена',
        '%1 сохранён как %2.',
        'Не удалось сохранить %1 как %2.',
        '%1 теперь содержит %2.',
        'Не удалось прочитать %2: %1 остаётся без изменений.',
        'Настройки',
        'Свернуть',
        'Запись',
        'Стоп',
        'Добавить действие мыши',
        'Добавить клавишу',
        'Добавить задержку',
        'Задержка в миллисекундах',
        'Цвет %1',
        'Цветовой спектр',
        'Влево',
        'Вправо',
        'Применить изменения?',
        'Ещё не применено: %1. «Применить» отправит изменения на клавиатуру, «Отменить изменения» сбросит их.',
        'Применить',
        'Отменить изменения',
        'Не применено изменений: %1',
        'Первые шаги',
        'Страницы слева: %1 назначает клавишам новые функции, %2 записывает макросы, %3 и %4 настраивают подсветку. Профили справа; шестерёнка открывает настройки.',
        'Изменения попадают на клавиатуру после применения: ✓ на странице применяет эту страницу, %1 — все страницы. Число на ✓ показывает ещё не применённые изменения, а Ctrl+Z отменяет последнее изменение.',
        'Чтобы назначить клавише новую функцию: откройте %1 и включите %2, щёлкните клавишу на изображении клавиатуры, выберите новую функцию в списках над ним и нажмите ✓.',
        'Далее',
        'Назад',
        'Готово',
        '%1 из %2',
        'Показать вводное руководство',
        'Новые функции клавиш работают только при включённом %1.',
        'Включить',
        'Отменить',
        'Изменения, сохранённые без подключённой клавиатуры, не удалось прочитать (%1): ни одно не отправлено, список сохранён как %2.',
        '%1 (pid %2) использует клавиатуру; остановите его или подождите.',
        'Запись остановлена на %1 шагах — это предел для одной записи; записанное сохранено.',
    ],
    '025044': [
        '键盘已连接。',
        '未找到键盘：请连接 Korvan Gaming Keyboard；插入后会立即识别。',
        '已找到键盘但无法访问（%1）：请安装 udev 规则（%2），然后重新插拔键盘。',
        '安装已损坏（无法读取 modules/setting/HWDef.bin）：重新安装程序之前不会保存设置。',
        '按键捕获：X11（XInput2）',
        '按键捕获：键盘自身的输入节点',
        '%1，因为%2。',
        '%1，因为%2；键盘尚无输入节点，插入后立即读取。',
        '%1，因为%2；无法访问这些节点（%3）：请安装 udev 规则（%4），然后重新插拔键盘。',
        '%1，因为%2；无法启动（%3）：看不到在其他程序中按下的键。',
        '指定了 --input-source=x11',
        '指定了 --input-source=evdev',
        '这是 Wayland 会话（已设置 WAYLAND_DISPLAY）',
        '这是 Wayland 会话（XDG_SESSION_TYPE=wayland）',
        '没有支持 XInput2 的 X 服务器响应',
        '这是支持 XInput2 的 X11 会话',
        '已保存到 %1 并发送到键盘。',
        '已保存到 %1。键盘未连接：插入后即会收到这些更改。',
        '已保存到 %1。无法打开键盘：一旦可以打开即会收到这些更改。',
        '已保存到 %1，但键盘正忙：将在下次连接时收到这些更改，或请重新应用。',
        '已保存到 %1，但键盘没有响应：将在下次连接时收到这些更改，或请重新应用。',
        '显示',
        '关于',
        '关于 Korvan Gaming Keyboard',
        '程序版本',
        '固件版本',
        '布局模式',
        '键盘',
        '您的设置、配置文件和宏',
        '手册',
        '打开文件夹',
        '关闭',
        '尚未读取',
        '替换 %1？',
        '%1 将被 %2 替换。按 Ctrl+Z 可撤销。',
        '重置 %1？',
        '%1 将恢复为出厂设置。按 Ctrl+Z 可撤销。',
        '重置 %1 的所有页面？',
        '页面将显示 %1 的按键和灯光出厂设置；应用后才会发送到键盘，之后可按 Ctrl+Z 撤销。',
        '替换',
        '重置',
        '取消',
        '%1 已保存为 %2。',
        '无法将 %1 保存为 %2。',
        '%1 现已载入 %2。',
        '无法读取 %2：%1 保持不变。',
        '设置',
        '最小化',
        '录制',
        '停止',
        '添加鼠标动作',
        '添加按键',
        '添加延时',
        '延时（毫秒）',
        '颜色 %1',
        '色谱',
        '向左',
        '向右',
        '应用您的更改？',
        '尚未应用：%1。“应用”会将其发送到键盘；“放弃”会丢弃这些更改。',
        '应用',
        '放弃',
        '%1 项更改尚未应用',
        '快速入门',
        '左侧是各个页面：%1 为按键指定新功能，%2 录制宏，%3 和 %4 设置灯光。右侧是配置文件；齿轮图标打开设置。',
        '更改在应用后才会写入键盘：页面上的 ✓ 应用该页面，%1 应用所有页面。✓ 上的数字表示尚未应用的更改数，Ctrl+Z 可撤销上一次更改。',
        '为按键指定新功能：打开 %1 并开启 %2，在键盘图片上点击该按键，在上方的列表中选择新功能，然后按 ✓。',
        '下一步',
        '上一步',
        '完成',
        '第 %1 步，共 %2 步',
        '显示入门指南',
        '仅在开启 %1 时才能为按键指定新功能。',
        '开启',
        '撤销',
        '键盘不在时保存的更改无法读回（%1）：均未发送，记录已另存为 %2。',
        '%1（pid %2）正在使用键盘；请停止它或稍候。',
        '录制已在 %1 步时停止，这是一次录制的上限；已录制的内容已保存。',
    ],
    '025208': [
        '鍵盤已連線。',
        '找不到鍵盤：請連接 Korvan Gaming Keyboard；插入後會立即偵測到。',
        '已找到鍵盤但無法存取（%1）：請安裝 udev 規則（%2），然後重新插拔鍵盤。',
        '安裝已損壞（無法讀取 modules/setting/HWDef.bin）：重新安裝程式之前不會儲存設定。',
        '按鍵擷取：X11（XInput2）',
        '按鍵擷取：鍵盤本身的輸入節點',
        '%1，因為%2。',
        '%1，因為%2；鍵盤尚無輸入節點，插入後立即讀取。',
        '%1，因為%2；無法存取這些節點（%3）：請安裝 udev 規則（%4），然後重新插拔鍵盤。',
        '%1，因為%2；無法啟動（%3）：看不到在其他程式中按下的鍵。',
        '指定了 --input-source=x11',
        '指定了 --input-source=evdev',
        '這是 Wayland 工作階段（已設定 WAYLAND_DISPLAY）',
        '這是 Wayland 工作階段（XDG_SESSION_TYPE=wayland）',
        '沒有支援 XInput2 的 X 伺服器回應',
        '這是支援 XInput2 的 X11 工作階段',
        '已儲存到 %1 並傳送到鍵盤。',
        '已儲存到 %1。鍵盤未連線：插入後即會收到這些變更。',
        '已儲存到 %1。無法開啟鍵盤：一旦可以開啟即會收到這些變更。',
        '已儲存到 %1，但鍵盤忙碌中：將在下次連線時收到這些變更，或請重新套用。',
        '已儲存到 %1，但鍵盤沒有回應：將在下次連線時收到這些變更，或請重新套用。',
        '顯示',
        '關於',
        '關於 Korvan Gaming Keyboard',
        '程式版本',
        '韌體版本',
        '配置模式',
        '鍵盤',
        '您的設定、設定檔和巨集',
        '手冊',
        '開啟資料夾',
        '關閉',
        '尚未讀取',
        '取代 %1？',
        '%1 將被 %2 取代。按 Ctrl+Z 可復原。',
        '重設 %1？',
        '%1 將恢復為出廠設定。按 Ctrl+Z 可復原。',
        '重設 %1 的所有頁面？',
        '頁面將顯示 %1 的按鍵和燈光出廠設定；套用後才會傳送到鍵盤，之後可按 Ctrl+Z 復原。',
        '取代',
        '重設',
        '取消',
        '%1 已儲存為 %2。',
        '無法將 %1 儲存為 %2。',
        '%1 現已載入 %2。',
        '無法讀取 %2：%1 保持不變。',
        '設定',
        '最小化',
        '錄製',
        '停止',
        '新增滑鼠動作',
        '新增按鍵',
        '新增延時',
        '延時（毫秒）',
        '顏色 %1',
        '色譜',
        '向左',
        '向右',
        '套用您的變更？',
        '尚未套用：%1。「套用」會將其傳送到鍵盤；「捨棄」會丟棄這些變更。',
        '套用',
        '捨棄',
        '%1 項變更尚未套用',
        '快速入門',
        '左側是各個頁面：%1 為按鍵指定新功能，%2 錄製巨集，%3 和 %4 設定燈光。右側是設定檔；齒輪圖示開啟設定。',
        '變更在套用後才會寫入鍵盤：頁面上的 ✓ 套用該頁面，%1 套用所有頁面。✓ 上的數字表示尚未套用的變更數，Ctrl+Z 可復原上一次變更。',
        '為按鍵指定新功能：開啟 %1 並啟用 %2，在鍵盤圖片上點選該按鍵，在上方的清單中選擇新功能，然後按 ✓。',
        '下一步',
        '上一步',
        '完成',
        '第 %1 步，共 %2 步',
        '顯示入門指南',
        '僅在啟用 %1 時才能為按鍵指定新功能。',
        '啟用',
        '復原',
        '鍵盤不在時儲存的變更無法讀回（%1）：均未傳送，記錄已另存為 %2。',
        '%1（pid %2）正在使用鍵盤；請停止它或稍候。',
        '錄製已在 %1 步時停止，這是一次錄製的上限；已錄製的內容已儲存。',
    ],
    '059000': [
        'キーボードが接続されています。',
        'キーボードが見つかりません：Korvan Gaming Keyboard を接続してください。接続するとすぐに認識されます。',
        'キーボードは見つかりましたがアクセスできません（%1）：udev ルールをインストールし（%2）、キーボードを挿し直してください。',
        'インストールが破損しています（modules/setting/HWDef.bin を読み込めません）：'
        'プログラムを再インストールするまで設定は保存されません。',
        'キー取得：X11（XInput2）',
        'キー取得：キーボード自身の入力ノード',
        '%1（%2ため）。',
        '%1（%2ため）。キーボードにはまだ入力ノードがありません。接続するとすぐに読み取ります。',
        '%1（%2ため）。入力ノードにアクセスできません（%3）：udev ルールをインストールし（%4）、キーボードを挿し直してください。',
        '%1（%2ため）。開始できません（%3）：他のプログラムで押したキーは取得されません。',
        '--input-source=x11 が指定された',
        '--input-source=evdev が指定された',
        'Wayland セッションである（WAYLAND_DISPLAY が設定されている）',
        'Wayland セッションである（XDG_SESSION_TYPE=wayland）',
        'XInput2 対応の X サーバーが応答しない',
        'XInput2 対応の X11 セッションである',
        '%1 に保存し、キーボードに送信しました。',
        '%1 に保存しました。キーボードが接続されていません。接続されるとこの変更が送信されます。',
        '%1 に保存しました。キーボードを開けません。開けるようになるとこの変更が送信されます。',
        '%1 に保存しましたが、キーボードがビジーでした。次回の接続時に送信されます。もう一度適用することもできます。',
        '%1 に保存しましたが、キーボードが応答しませんでした。次回の接続時に送信されます。もう一度適用することもできます。',
        '表示',
        'バージョン情報',
        'Korvan Gaming Keyboard について',
        'プログラムのバージョン',
        'ファームウェアのバージョン',
        'レイアウトモード',
        'キーボード',
        '設定、プロファイル、マクロの保存先',
        'マニュアル',
        'フォルダーを開く',
        '閉じる',
        'まだ読み取っていません',
        '%1 を置き換えますか?',
        '%1 を %2 で置き換えます。Ctrl+Z で元に戻せます。',
        '%1 をリセットしますか?',
        '%1 を工場出荷時の設定に戻します。Ctrl+Z で元に戻せます。',
        '%1 のすべてのページをリセットしますか?',
        'ページに %1 のキーとライティングの工場出荷時の設定を表示します。適用するとキーボードに送られ、その後 Ctrl+Z で元に戻せます。',
        '置き換える',
        'リセット',
        'キャンセル',
        '%1 を %2 として保存しました。',
        '%1 を %2 として保存できませんでした。',
        '%1 に %2 を読み込みました。',
        '%2 を読み取れませんでした。%1 は変更されていません。',
        '設定',
        '最小化',
        '記録',
        '停止',
        'マウス操作を追加',
        'キーを追加',
        '遅延を追加',
        '遅延（ミリ秒）',
        '色 %1',
        'カラースペクトル',
        '左',
        '右',
        '変更を適用しますか？',
        '未適用の変更：%1。「適用」でキーボードに送信し、「破棄」で取り消します。',
        '適用',
        '破棄',
        '未適用の変更：%1 件',
        'はじめに',
        '左側にページがあります：%1 でキーに新しい機能を割り当て、%2 でマクロを記録し、%3 と %4 でライティングを設定します。右側はプロファイルで、歯車アイコンで設定を開きます。',
        '変更は適用したときにキーボードへ送られます：ページの ✓ はそのページを、%1 はすべてのページを適用します。✓ の数字は未適用の変更の数で、Ctrl+Z で直前の変更を取り消せます。',
        'キーに新しい機能を割り当てるには：%1 を開いて %2 をオンにし、キーボード画像のキーをクリックして、上のリストから新しい機能を選び、✓ を押します。',
        '次へ',
        '戻る',
        '完了',
        '%1 / %2',
        'はじめにガイドを表示',
        'キーへの機能の割り当ては %1 がオンのときだけ使えます。',
        'オンにする',
        '元に戻す',
        'キーボードがない間に保存された変更を読み戻せませんでした（%1）：どれも送信されず、記録は %2 として保管されています。',
        '%1（pid %2）がキーボードを使用中です。終了させるか、お待ちください。',
        '記録は %1 ステップで停止しました（1 回の記録の上限）。記録した内容は保存されています。',
    ],
    '066000': [
        '키보드가 연결되었습니다.',
        '키보드를 찾을 수 없습니다: Korvan Gaming Keyboard를 연결하세요. 연결하면 바로 인식됩니다.',
        '키보드를 찾았지만 접근할 수 없습니다(%1): udev 규칙을 설치한 뒤(%2) 키보드를 다시 연결하세요.',
        '설치가 손상되었습니다(modules/setting/HWDef.bin을 읽을 수 없음): 프로그램을 다시 설치할 때까지 '
        '설정이 저장되지 않습니다.',
        '키 입력 수집: X11(XInput2)',
        '키 입력 수집: 키보드 자체의 입력 노드',
        '%1(%2 때문).',
        '%1(%2 때문). 키보드에 아직 입력 노드가 없으며, 연결하면 바로 읽습니다.',
        '%1(%2 때문). 입력 노드에 접근할 수 없습니다(%3): udev 규칙을 설치한 뒤(%4) 키보드를 다시 연결하세요.',
        '%1(%2 때문). 시작할 수 없습니다(%3): 다른 프로그램에서 누른 키는 보이지 않습니다.',
        '--input-source=x11이 지정되었기',
        '--input-source=evdev가 지정되었기',
        'Wayland 세션이기(WAYLAND_DISPLAY 설정됨)',
        'Wayland 세션이기(XDG_SESSION_TYPE=wayland)',
        'XInput2를 지원하는 X 서버가 응답하지 않기',
        'XInput2를 지원하는 X11 세션이기',
        '%1에 저장하고 키보드로 보냈습니다.',
        '%1에 저장했습니다. 키보드가 연결되어 있지 않습니다. 연결되면 이 변경 사항을 받습니다.',
        '%1에 저장했습니다. 키보드를 열 수 없습니다. 열 수 있게 되면 이 변경 사항을 받습니다.',
        '%1에 저장했지만 키보드가 사용 중이었습니다. 다음 연결 때 이 변경 사항을 받습니다. 다시 적용할 수도 있습니다.',
        '%1에 저장했지만 키보드가 응답하지 않았습니다. 다음 연결 때 이 변경 사항을 받습니다. 다시 적용할 수도 있습니다.',
        '표시',
        '정보',
        'Korvan Gaming Keyboard 정보',
        '프로그램 버전',
        '펌웨어 버전',
        '레이아웃 모드',
        '키보드',
        '설정, 프로필, 매크로 위치',
        '설명서',
        '폴더 열기',
        '닫기',
        '아직 읽지 않음',
        '%1을(를) 바꾸시겠습니까?',
        '%1을(를) %2(으)로 바꿉니다. Ctrl+Z로 되돌릴 수 있습니다.',
        '%1을(를) 초기화하시겠습니까?',
        '%1이(가) 공장 설정으로 돌아갑니다. Ctrl+Z로 되돌릴 수 있습니다.',
        '%1의 모든 페이지를 초기화하시겠습니까?',
        '페이지에 %1의 키와 조명 공장 설정이 표시됩니다. 적용하면 키보드로 전송되며, 이후 Ctrl+Z로 되돌릴 수 있습니다.',
        '바꾸기',
        '초기화',
        '취소',
        '%1을(를) %2(으)로 저장했습니다.',
        '%1을(를) %2(으)로 저장할 수 없습니다.',
        '%1에 %2을(를) 불러왔습니다.',
        '%2을(를) 읽을 수 없습니다. %1은(는) 그대로입니다.',
        '설정',
        '최소화',
        '녹화',
        '정지',
        '마우스 동작 추가',
        '키 추가',
        '지연 추가',
        '지연(밀리초)',
        '색 %1',
        '색 스펙트럼',
        '왼쪽',
        '오른쪽',
        '변경 내용을 적용할까요?',
        '아직 적용되지 않음: %1. "적용"은 키보드로 보내고, "버리기"는 변경 내용을 버립니다.',
        '적용',
        '버리기',
        '적용되지 않은 변경 %1개',
        '시작하기',
        '왼쪽에 페이지가 있습니다: %1에서 키에 새 기능을 지정하고, %2에서 매크로를 녹화하며, %3와 %4에서 조명을 설정합니다. 오른쪽은 프로필이며, 톱니바퀴는 설정을 엽니다.',
        '변경 내용은 적용할 때 키보드로 전달됩니다: 페이지의 ✓는 그 페이지를, %1은(는) 모든 페이지를 적용합니다. ✓ 위의 숫자는 아직 적용되지 않은 변경 수이며, Ctrl+Z로 마지막 변경을 되돌립니다.',
        '키에 새 기능을 지정하려면: %1을(를) 열고 %2을(를) 켠 다음, 키보드 그림에서 키를 클릭하고 위쪽 목록에서 새 기능을 고른 뒤 ✓를 누릅니다.',
        '다음',
        '이전',
        '완료',
        '%1 / %2',
        '시작 안내 다시 보기',
        '%1이(가) 켜져 있을 때만 키에 새 기능을 지정할 수 있습니다.',
        '켜기',
        '실행 취소',
        '키보드가 없는 동안 저장된 변경 사항을 다시 읽을 수 없습니다(%1): 아무것도 전송되지 않았으며 기록은 %2(으)로 보관됩니다.',
        '%1(pid %2)이(가) 키보드를 사용 중입니다. 종료하거나 기다려 주세요.',
        '녹화가 %1단계에서 멈췄습니다(한 번의 녹화 한도). 녹화된 내용은 저장되었습니다.',
    ],
}



def parse(block):
    table = {}
    for line in block.strip().split('\n'):
        number, text = line.split(' ', 1)
        n = int(number)
        assert n not in table and 1 <= n <= TOTAL, line
        table[n] = text.strip()
    assert sorted(table) == list(range(1, TOTAL + 1)), 'gap in the string table'
    return [table[n] for n in range(1, TOTAL + 1)]


def pack(family, block, messages, status):
    strings = parse(block)
    assert len(messages) == 4
    assert len(status) == len(STATUS_KEYS)
    return render([
        ('font', [('family', family), ('total', TOTAL)]),
        ('msg', [(str(i), m) for i, m in enumerate(messages)]),
        ('status', list(zip(STATUS_KEYS, status))),
        ('strings', [(str(i + 1), s) for i, s in enumerate(strings)]),
    ])


def main():
    for code, family, block, messages in PACKS:
        write_file(os.path.join(I18N, 'lang_%s.ini' % code),
                   pack(family, block, messages, STATUS[code]))


if __name__ == '__main__':
    main()
